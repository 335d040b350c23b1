// The label PDF read back with the poppler and zbar tools: page sizes by paper, A4 runs of 24 on
// the grid, the barcode's size measured on a 600 dpi rendering and decoded, the code line without
// a barcode, Arabic names right to left beside left-to-right codes and prices, and the narrow
// Arabic test. Sample PDFs stay under <build>/print-samples/labels/ for people to look at.
#include "core/print/pdf_build_error.h"
#include "core/print/pdf_text.h"
#include "features/parts/labels/product_label_pdf.h"
#include "tests/support/pdf_tools.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// An inch is 25.4 mm or 72 points, so a page reported as 142 points wide measures about 50.09 mm.
constexpr double kMmPerPoint = 25.4 / 72;
// At this resolution a pixel is about 0.042 mm, so the 0.2 mm tolerances below allow between four
// and five pixels of rounding.
constexpr int kDpi = 600;
const LabelShop kShop{QStringLiteral("Kestrel Phone Repair"), QStringLiteral("USD")};

// The quantity of 4 is a field of the record and has no bearing on how many labels come out: that
// number is the second value of a LabelItem. The price goes in as the text "12.5" and is looked
// for on the label as "$12.50", so changing it here breaks those checks.
PartRecord part(const QString& name, const QString& barcode, const QString& sku = QStringLiteral("SKU-7"))
{
    return PartRecord::from({{"part_id", 12},
                             {"part_name", name.toStdString()},
                             {"part_barcode", barcode.toStdString()},
                             {"part_sku", sku.toStdString()},
                             {"unit_price", "12.5"},
                             {"quantity", 4}});
}

const PartRecord kScreen = part(QStringLiteral("iPhone 12 screen"), QStringLiteral("4006381333931"));

// The SKU is off unless asked for, while the store name and the price are on. A test that looks
// for the SKU on the label has to pass all four arguments.
LabelOptions optionsOf(const QString& paper, bool store = true, bool price = true, bool sku = false)
{
    LabelOptions o;
    o.paper = paper;
    o.showStore = store;
    o.showPrice = price;
    o.showSku = sku;
    return o;
}

// Builds with kShop, so expected store names and dollar prices come from there. A PdfBuildError
// passes through to the caller, which the failure tests rely on.
QByteArray build(const QList<LabelItem>& items, const LabelOptions& options)
{
    return ProductLabelPdf::build(items, options, kShop);
}

// The barcodes of the first page rendered at 600 dpi, in millimetres from the page's top left: the
// dark stretches of a column taller than any text line, joined with their neighbours (a short code
// stretched to 60 mm has spaces of near 3 mm; labels side by side on a sheet are 10 mm apart).
QList<QRectF> barcodes(const QByteArray& pdf)
{
    // The folder lives until the process ends and takes its images with it. The counter gives
    // every call a new file name, so a rendering that fails can't be mistaken for the image of an
    // earlier one.
    static QTemporaryDir dir;
    static int n = 0;
    const QString png = dir.filePath(QStringLiteral("labels-%1.png").arg(++n));
    // A failed rendering gives an empty list, just as a page without bars does. Tests that expect
    // bars notice it by comparing the size of the list before they index it.
    if (!PdfTools::renderPng(pdf, png, kDpi))
        return {};
    const QImage image = QImage(png).convertToFormat(QImage::Format_Grayscale8);
    const double mmPerPixel = 25.4 / kDpi;
    // 4 mm at 600 dpi is 94.49 pixels, cut to 94. Dark runs shorter than that are taken for text
    // and dropped.
    const int tallest = int(4.0 / mmPerPixel);
    // Also 94 pixels. A 3 mm space inside a code is about 71 pixels and gets bridged, while the 10
    // mm between two labels is about 236 and keeps them apart.
    const int apart = int(4.0 / mmPerPixel);
    QList<QRect> found;
    // Widens the first rectangle that ends close enough to the left and shares some height with
    // the new bar, or starts another one. The shared height is what separates the rows of a sheet,
    // whose barcodes lie in the same columns. Rectangles are not joined with each other
    // afterwards, so the columns have to arrive from left to right.
    const auto take = [&](int x, int top, int bottom) {
        // Both ends are inclusive, hence the 1 added to the height: rows 200 to 299 make a bar 100
        // pixels tall.
        const QRect bar(x, top, 1, bottom - top + 1);
        for (QRect& r : found) {
            if (x - r.right() <= apart && top <= r.bottom() && bottom >= r.top()) {
                r |= bar;
                return;
            }
        }
        found << bar;
    };
    for (int x = 0; x < image.width(); ++x) {
        // Grayscale8 has one byte to a pixel, so adding x reaches the column. Moving down goes by
        // bytesPerLine() and not by the width, because Qt may pad the scan lines.
        const uchar* column = image.constBits() + x;
        int run = 0;
        // y runs one step past the last row so that a dark run touching the bottom edge is closed
        // and counted too. The height test in the condition comes first and keeps that extra step
        // from reading beyond the image.
        for (int y = 0; y <= image.height(); ++y) {
            if (y < image.height() && column[qsizetype(y) * image.bytesPerLine()] < 128) {
                ++run;
                continue;
            }
            // y is the first row after the run: a run of 100 that ends at y = 300 covers rows 200
            // to 299.
            if (run >= tallest)
                take(x, y - run, y - 1);
            run = 0;
        }
    }
    QList<QRectF> out;
    for (const QRect& r : found)
        out << QRectF(r.x() * mmPerPixel, r.y() * mmPerPixel, r.width() * mmPerPixel, r.height() * mmPerPixel);
    return out;
}

} // namespace

class TstProductLabelPdf : public QObject {
    Q_OBJECT

    static void keep(const QByteArray& pdf, const QString& name)
    {
        // Without this variable nothing is written and the tests run the same.
        const QString dir = qEnvironmentVariable("TOLVAREN_LABEL_SAMPLES");
        if (dir.isEmpty())
            return;
        // A failing QVERIFY returns from this helper alone. The failure is recorded, but the
        // calling test carries on with its own checks.
        QVERIFY(QDir().mkpath(dir));
        QFile f(QDir(dir).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pdf);
    }

private Q_SLOTS:
    // An A4 sheet at 600 dpi is larger than Qt reads by default.
    void initTestCase() { QImageReader::setAllocationLimit(512); }

    void pagesAreThePapersSize_data()
    {
        // The sizes are millimetres times 72 / 25.4: 40 × 30 mm gives 113.39 × 85.04 points, and
        // 58 mm across gives 164.41.
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QSizeF>("points");
        QTest::newRow("label") << QStringLiteral("label_40x30") << QSizeF(113.39, 85.04);
        QTest::newRow("roll") << QStringLiteral("roll_58") << QSizeF(164.41, 85.04);
        QTest::newRow("a4") << QStringLiteral("a4") << QSizeF(595.28, 841.89);
        // 141.73 × 85.04 points is 50 × 30 mm, so a paper name that isn't known is expected to
        // give that label and not an error.
        QTest::newRow("unknown paper") << QStringLiteral("label_99") << QSizeF(141.73, 85.04);
    }
    void pagesAreThePapersSize()
    {
        QFETCH(QString, paper);
        QFETCH(QSizeF, points);
        const QByteArray pdf = build({{kScreen, 2}}, optionsOf(paper));
        const QList<QSizeF> sizes = PdfTools::pageSizes(pdf);
        // One label to a page, or both on one sheet.
        QCOMPARE(sizes.size(), paper == QLatin1String("a4") ? 1 : 2);
        for (const QSizeF& s : sizes) {
            // PDF pages are sized in whole points: the nearest one.
            QVERIFY2(qAbs(s.width() - points.width()) <= 0.5 && qAbs(s.height() - points.height()) <= 0.5,
                     qPrintable(QStringLiteral("%1 × %2").arg(s.width()).arg(s.height())));
        }
    }

    void anA4SheetTakesRunsOf24OnTheGrid()
    {
        // The grid: 3 × 70 mm across the whole width, 8 × 37 mm with 0.5 mm above and below.
        QCOMPARE(ProductLabelPdf::sheetCell(0), QRectF(0, 0.5, 70, 37));
        // The expected cells fill row by row: cell k sits in column k % 3 and row k / 3. Cell 5 is
        // column 2, row 1, at x = 2 × 70 = 140 and y = 0.5 + 37 = 37.5.
        QCOMPARE(ProductLabelPdf::sheetCell(1), QRectF(70, 0.5, 70, 37));
        QCOMPARE(ProductLabelPdf::sheetCell(5), QRectF(140, 37.5, 70, 37));
        QCOMPARE(ProductLabelPdf::sheetCell(23), QRectF(140, 259.5, 70, 37));

        // Two copies: one page, both in the top row, side by side in the first two cells.
        const QByteArray two = build({{kScreen, 2}}, optionsOf(QStringLiteral("a4")));
        QCOMPARE(PdfTools::pageSizes(two).size(), 1);
        // The page is searched from the left, so within a single row the first rectangle is the
        // leftmost label.
        const QList<QRectF> top = barcodes(two);
        QCOMPARE(top.size(), 2);
        QVERIFY(qAbs(top[0].top() - top[1].top()) < 0.1);
        QVERIFY(top[0].bottom() < 37.5);
        // The middles of the first two cells: 70 / 2 = 35 and 70 + 35 = 105.
        QVERIFY2(qAbs(top[0].center().x() - 35) < 0.2 && qAbs(top[1].center().x() - 105) < 0.2,
                 qPrintable(QStringLiteral("%1, %2").arg(top[0].center().x()).arg(top[1].center().x())));

        // 25 labels: 24 on the first sheet, each where its cell puts it, and 1 on the second.
        const QByteArray many = build({{kScreen, 20}, {part(QStringLiteral("Battery"), QStringLiteral("B-1")), 5}},
                                      optionsOf(QStringLiteral("a4")));
        QCOMPARE(PdfTools::pageSizes(many).size(), 2);
        // The text has a form feed between pages, so each piece is one page. value() gives an
        // empty string for a missing page, which then fails the counts without an index out of
        // range.
        const QStringList pages = PdfTools::text(many).split(QLatin1Char('\f'));
        QCOMPARE(pages.value(0).count(QStringLiteral("4006381333931")), 20);
        // 20 screens leave 4 of the 24 cells for batteries, and the fifth battery goes over to the
        // second sheet.
        QCOMPARE(pages.value(0).count(QStringLiteral("B-1")), 4);
        QCOMPARE(pages.value(1).count(QStringLiteral("B-1")), 1);
        QCOMPARE(pages.value(1).count(QStringLiteral("4006381333931")), 0);
        QList<QRectF> sheet = barcodes(many);
        QCOMPARE(sheet.size(), 3 * 8);
        // Uses the middle of the barcode, which lies well inside its cell: a middle at 56 mm gives
        // 55.5 / 37 = 1.5, row 1. Comparing the tops themselves would let a difference of one
        // pixel reorder labels of the same row.
        const auto row = [](const QRectF& r) { return int((r.center().y() - 0.5) / 37); };
        // barcodes() finds the bars column by column, while cells are numbered row by row, so the
        // list has to be put in cell order before index k can stand for cell k.
        std::sort(sheet.begin(), sheet.end(), [&](const QRectF& a, const QRectF& b) {
            return row(a) != row(b) ? row(a) < row(b) : a.left() < b.left();
        });
        // Compares distances from the first barcode with distances between the cells, so the check
        // holds wherever in its cell the barcode is placed. For k = 5 the step is 140 mm across
        // and 37 mm down.
        for (int k = 0; k < 24; ++k) {
            const QPointF step = ProductLabelPdf::sheetCell(k).topLeft() - ProductLabelPdf::sheetCell(0).topLeft();
            QVERIFY2(qAbs(sheet[k].center().x() - sheet[0].center().x() - step.x()) < 0.2
                         && qAbs(sheet[k].top() - sheet[0].top() - step.y()) < 0.2,
                     qPrintable(QString::number(k)));
        }
    }

    void theBarcodeHasItsSize_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("store");
        QTest::addColumn<bool>("price");
        QTest::addColumn<QSizeF>("mm");
        // The lines take height from the bars: with store and price on, a 30 mm label has bars of
        // 9.96 mm, while a 25 mm label without them has 14.66. The width stays at 43 mm on both 50
        // mm papers.
        QTest::newRow("label_50x30, three lines") << QStringLiteral("label_50x30") << true << true << QSizeF(43, 9.96);
        QTest::newRow("label_50x25, one line") << QStringLiteral("label_50x25") << false << false << QSizeF(43, 14.66);
        QTest::newRow("roll_80, price only") << QStringLiteral("roll_80") << false << true << QSizeF(60, 22.50);
    }
    void theBarcodeHasItsSize()
    {
        QFETCH(QString, paper);
        QFETCH(bool, store);
        QFETCH(bool, price);
        QFETCH(QSizeF, mm);
        const QByteArray pdf = build({{kScreen, 1}}, optionsOf(paper, store, price));
        const QList<QRectF> found = barcodes(pdf);
        QCOMPARE(found.size(), 1);
        const QRectF bars = found[0];
        QVERIFY2(qAbs(bars.width() - mm.width()) <= 0.2 && qAbs(bars.height() - mm.height()) <= 0.2,
                 qPrintable(QStringLiteral("%1 × %2 mm").arg(bars.width()).arg(bars.height())));
        // Centred across the label.
        const double labelWidth = PdfTools::pageSizes(pdf).value(0).width() * kMmPerPoint;
        // The page width is in whole points: 50 mm becomes 142 points, or 50.09 mm, which moves
        // the middle by about 0.05 mm. The tolerance leaves room for that on top of the rendering.
        QVERIFY(qAbs(bars.center().x() - labelWidth / 2) < 0.6);
        // Thirteen digits could also be written as EAN-13, but the symbol is expected to be Code
        // 128 for every kind of code.
        QCOMPARE(PdfTools::symbols(pdf, kDpi), QStringList{QStringLiteral("CODE-128:4006381333931")});

        // The lines asked for, and only those.
        const QString text = PdfTools::normalised(PdfTools::text(pdf));
        // Compared with the flag and not just verified, so a line that was switched off must be
        // missing as well.
        QCOMPARE(text.contains(kShop.name), store);
        QCOMPARE(text.contains(QStringLiteral("$12.50")), price);
        QVERIFY(text.contains(QStringLiteral("iPhone 12 screen")));
        QVERIFY(!text.contains(QStringLiteral("SKU-7")));
    }

    void withoutABarcodeTheCodeLineKeepsTheSku()
    {
        const QByteArray pdf = build({{part(QStringLiteral("Thermal paste"), QString()), 1}},
                                     optionsOf(QStringLiteral("label_50x30"), true, true, true));
        // Two separate signs that there is no barcode: no dark stretch of 4 mm on the page, and
        // nothing that decodes.
        QVERIFY(barcodes(pdf).isEmpty());
        QVERIFY(PdfTools::symbols(pdf, kDpi).isEmpty());
        const QString text = PdfTools::normalised(PdfTools::text(pdf));
        // The separator is expected in front of the SKU even though the part has no barcode.
        QVERIFY2(text.contains(QStringLiteral("· SKU-7")), qPrintable(text));
        // The code line is there also when there is nothing to put on it.
        const QByteArray bare =
            build({{part(QStringLiteral("Thermal paste"), QString(), QString()), 1}}, optionsOf(QStringLiteral("a4")));
        QCOMPARE(PdfTools::pageSizes(bare).size(), 1);
    }

    void aLongNameStaysOnOneLine()
    {
        const QString name = QStringLiteral("Samsung Galaxy A52 original service pack display with frame and tools");
        const QByteArray pdf =
            build({{part(name, QStringLiteral("A52-SCR")), 1}}, optionsOf(QStringLiteral("label_40x30")));
        const QString text = PdfTools::normalised(PdfTools::text(pdf));
        // The first word is there and the last is not: the start of the name is kept and its end
        // is cut off to fit the line.
        QVERIFY2(text.contains(QStringLiteral("Samsung")) && !text.contains(QStringLiteral("tools")), qPrintable(text));
        QCOMPARE(PdfTools::symbols(pdf, kDpi), QStringList{QStringLiteral("CODE-128:A52-SCR")});
    }

    void anArabicNameRunsRightToLeft()
    {
        const QString name = QStringLiteral("شاشة سامسونج");
        const QByteArray pdf = build({{part(name, QStringLiteral("4006381333931")), 1}},
                                     optionsOf(QStringLiteral("label_58x40"), true, true, true));
        const QString text = PdfTools::normalised(PdfTools::text(pdf));
        QVERIFY2(text.contains(name), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("$12.50")), qPrintable(text));
        // Searched as one string, so the code, the dot and the SKU must follow each other in this
        // order under an Arabic name too.
        QVERIFY2(text.contains(QStringLiteral("4006381333931 · SKU-7")), qPrintable(text));

        // A name of both scripts shows which way its line runs: from the right, the Arabic word first.
        const QByteArray mixed = build({{part(QStringLiteral("شاشة iPhone"), QStringLiteral("4006381333931")), 1}},
                                       optionsOf(QStringLiteral("label_58x40"), false, true, true));
        // -1 stands for a word that wasn't found, as no left edge on the page is negative.
        double arabicX = -1;
        double latinX = -1;
        double codeX = -1;
        double skuX = -1;
        for (const PdfWord& w : PdfTools::words(mixed)) {
            if (PdfText::inArabicBlock(w.text))
                arabicX = w.box.left();
            else if (w.text == QLatin1String("iPhone"))
                latinX = w.box.left();
            else if (w.text == QLatin1String("4006381333931"))
                codeX = w.box.left();
            else if (w.text == QLatin1String("SKU-7"))
                skuX = w.box.left();
        }
        // Has to come before the comparisons: a missing code would leave codeX at -1, and codeX <
        // skuX would then pass without proving anything.
        QVERIFY(arabicX >= 0 && latinX >= 0 && codeX >= 0 && skuX >= 0);
        // x grows to the right, so in a line read from the right the first word has the larger
        // one.
        QVERIFY(arabicX > latinX);
        // The code line stays left to right.
        QVERIFY(codeX < skuX);
    }

    void theArabicTestIsTheMainBlock_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inBlock");
        QTest::newRow("U+0600") << QString(QChar(0x0600)) << true;
        // One Arabic character is enough, even behind Latin letters, and U+06FF is still inside
        // the block.
        QTest::newRow("U+06FF") << QStringLiteral("abc") + QChar(0x06FF) << true;
        QTest::newRow("U+0750") << QString(QChar(0x0750)) << false;
        QTest::newRow("Latin") << QStringLiteral("Battery") << false;
    }
    void theArabicTestIsTheMainBlock()
    {
        QFETCH(QString, text);
        QFETCH(bool, inBlock);
        QCOMPARE(PdfText::inArabicBlock(text), inBlock);
        // The wider test still counts the supplement.
        if (text.front().unicode() == 0x0750)
            QCOMPARE(PdfText::dir(text), Qt::RightToLeft);
    }

    void aBarcodeCode128CannotWriteFailsTheBuild()
    {
        // Caught by hand because the key of the error is checked too. If build() returns, QFAIL
        // ends the test.
        try {
            build({{part(QStringLiteral("Battery"), QStringLiteral("ب١٢")), 1}},
                  optionsOf(QStringLiteral("label_50x30")));
            QFAIL("built a barcode Code 128 cannot carry");
        } catch (const PdfBuildError& e) {
            QCOMPARE(e.key(), QStringLiteral("print.err_symbol"));
        }
        // No label asked for: nothing to write.
        QVERIFY_THROWS_EXCEPTION(PdfBuildError, build({{kScreen, 0}}, optionsOf(QStringLiteral("roll_80"))));
    }

    void samples_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("lang");
        for (const QString& paper : {QStringLiteral("label_50x30"), QStringLiteral("roll_80"), QStringLiteral("a4")}) {
            QTest::addRow("en %s", qPrintable(paper)) << paper << QStringLiteral("en");
            QTest::addRow("ar %s", qPrintable(paper)) << paper << QStringLiteral("ar");
        }
    }
    void samples()
    {
        QFETCH(QString, paper);
        QFETCH(QString, lang);
        const bool ar = lang == QLatin1String("ar");
        // The Arabic sheets have a shop and currency of their own, which is why this test calls
        // ProductLabelPdf::build directly and not the helper tied to kShop.
        const LabelShop shop = ar ? LabelShop{QStringLiteral("ورشة كستريل"), QStringLiteral("TRY")} : kShop;
        const QList<LabelItem> items{
            {part(ar ? QStringLiteral("شاشة آيفون 12") : QStringLiteral("iPhone 12 screen (OLED)"),
                  QStringLiteral("4006381333931")),
             2},
            {part(ar ? QStringLiteral("بطارية ريدمي نوت 10") : QStringLiteral("Redmi Note 10 battery"),
                  QStringLiteral("RN10-BAT"), QStringLiteral("BAT-310")),
             1}};
        const QByteArray pdf = ProductLabelPdf::build(items, optionsOf(paper, true, true, true), shop);
        // Written before the checks, so that a PDF which fails them can still be opened.
        keep(pdf, QStringLiteral("labels_%1_%2.pdf").arg(lang, paper));
        // 2 + 1 labels: three pages on the label and roll papers, one sheet on A4.
        QCOMPARE(PdfTools::pageSizes(pdf).size(), paper == QLatin1String("a4") ? 1 : 3);
        QVERIFY(!PdfTools::symbols(pdf, kDpi).isEmpty());
        const QString text = PdfTools::normalised(PdfTools::text(pdf));
        QVERIFY2(PdfTools::letters(text).contains(PdfTools::letters(shop.name)), qPrintable(text));
    }
};

QTEST_MAIN(TstProductLabelPdf)
#include "tst_product_label_pdf.moc"
