// The sale receipt read back the way a reader reads it (poppler and zbar): the three papers and
// their barcodes, a sale too long for A4 on one page, the empty reference, the totals' rows, a
// return, and the Arabic layout with its labels right of their values. The PDFs stay under
// <build>/receipt-samples/ for people to look at.
#include "core/format/fmt.h"
#include "core/print/pdf_document.h"
#include "core/print/pdf_text.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "features/sales/receipt_pdf.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/task_runner.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest/QtTest>

namespace {

// The tests build a receipt from JSON, turn it into PDF bytes and check what can be read back out:
// page sizes, words with their boxes, and decoded barcode symbols. The helpers supply one fixed
// store and sale, measure the barcode on a rendered page and keep a copy of the PDF when a folder
// is configured. Expected lengths are written in millimetres, while PDF sizes and word boxes come
// in points, so this factor joins the two: 80 mm becomes about 226.8 points.
constexpr double kPointsPerMm = 72.0 / 25.4;

// The address holds a letter outside ASCII, so each receipt built here also carries such text
// through the PDF writer.
Json store()
{
    return {{"name", "Kestrel Phone Repair"}, {"phone", "0216 555 01 01"}, {"address", "Bağdat Cd. 210"}};
}

// The amounts agree only for the default two items: 2 × 52.5 = 105, less the discount of 5, gives
// 100. A different item count lengthens the list but leaves the totals as they are, so such a sale
// suits layout checks and not sums.
Json sale(const char* ref = "S-00042", int items = 2)
{
    Json list = Json::array();
    for (int i = 0; i < items; ++i)
        list.push_back({{"name", QStringLiteral("Item %1").arg(i + 1).toStdString()},
                        {"qty", 1},
                        {"price", 52.5},
                        {"line", 52.5},
                        {"returned", 0}});
    return {{"ref", ref},        {"created", "2026-03-04 10:20:00"},
            {"seller", "Selin"}, {"client", Json::object()},
            {"status", "done"},  {"items", list},
            {"discount", 5},     {"subtotal", 105},
            {"total", 100},      {"method", "cash"},
            {"paid", 100},       {"remaining", 0},
            {"currency", "USD"}};
}

// The width in millimetres of the barcode on the page's rendering: the columns dark over 9 mm
// without a break (no letter is that tall).
double barcodeWidthMm(const std::shared_ptr<const PdfDocument>& doc)
{
    // Eight pixels to a point makes one pixel about 0.044 mm, far finer than the 0.8 mm the caller
    // allows.
    constexpr double ppp = 8;
    // Grayscale8 stores one byte per pixel, which is what lets the loop index a scan line directly
    // by x.
    const QImage image = doc->renderPage(0, ppp).convertToFormat(QImage::Format_Grayscale8);
    // 9 mm is about 25.5 points, or 204 pixels at this scale.
    const int tall = int(9 * kPointsPerMm * ppp);
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        int run = 0;
        int longest = 0;
        for (int y = 0; y < image.height(); ++y) {
            // A light pixel resets the run, so stacked lines of text in one column don't add up to
            // a tall one.
            run = image.constScanLine(y)[x] < 100 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        // Only the outermost tall columns matter. The white gaps between bars fail this check but
        // lie between first and last, so they still count towards the width.
        if (longest >= tall) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    // Both end columns belong to the barcode, hence the + 1. Dividing by ppp gives points and then
    // by kPointsPerMm gives millimetres; a page without a tall column yields 0, which fails the
    // caller's comparison.
    return first < 0 ? 0 : (last - first + 1) / ppp / kPointsPerMm;
}

// Keeping a sample is optional: without the environment variable nothing is written, and a file
// that can't be opened is passed over without failing the test.
void keep(const QByteArray& pdf, const QString& name)
{
    const QString dir = qEnvironmentVariable("TOLVAREN_RECEIPT_SAMPLES");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QFile f(QDir(dir).filePath(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(pdf);
}

} // namespace

class TstReceiptPdf : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The tables go in once, before the first test, because the checks compare translated labels
    // such as "Subtotal".
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }
    // Qt Test runs this after every test function and data row, even one that stopped at a failed
    // check, so the Arabic test can't leave its language to the next one.
    void cleanup() { Translation::instance().setLanguage(QStringLiteral("en")); }

    void papers_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<double>("pageWidthMm");
        QTest::addColumn<double>("barcodeMm");
        // An empty name stands for a receipt configuration without a "paper" key at all, not for a
        // key with empty text.
        QTest::newRow("no paper") << "" << 80.0 << 57.6;
        QTest::newRow("roll_58") << "roll_58" << 58.0 << 38.4;
        // The expected 96 mm is 80 percent of the 120 mm column, not of the 210 mm sheet.
        QTest::newRow("a4") << "a4" << 210.0 << 96.0;
        // A paper name that isn't recognised must give the same 80 mm page and barcode as no name.
        QTest::newRow("another") << "letter" << 80.0 << 57.6;
    }
    void papers()
    {
        QFETCH(QString, paper);
        QFETCH(double, pageWidthMm);
        QFETCH(double, barcodeMm);
        const Json receipt = paper.isEmpty() ? Json::object() : Json{{"paper", paper.toStdString()}};
        // The document is kept beside its bytes because the barcode is measured on the document's
        // own rendering, while the other checks read the finished PDF.
        const auto doc = ReceiptPdf::document(sale(), receipt, std::nullopt, store());
        const QByteArray pdf = doc->toPdf();
        keep(pdf, QStringLiteral("receipt_%1.pdf").arg(paper.isEmpty() ? QStringLiteral("default") : paper));
        const QList<QSizeF> pages = PdfTools::pageSizes(pdf);
        QCOMPARE(pages.size(), 1);
        // One point of slack is about 0.35 mm. Only A4 has its height checked as well, at 297 mm
        // or about 841.9 points.
        QVERIFY(qAbs(pages.first().width() - pageWidthMm * kPointsPerMm) < 1);
        if (paper == QLatin1String("a4"))
            QVERIFY(qAbs(pages.first().height() - 297 * kPointsPerMm) < 1);
        QCOMPARE(PdfTools::symbols(pdf), QStringList{QStringLiteral("CODE-128:S-00042")});
        QVERIFY2(qAbs(barcodeWidthMm(doc) - barcodeMm) < 0.8, qPrintable(QString::number(barcodeWidthMm(doc))));
        const QString text = PdfTools::normalised(PdfTools::text(pdf));
        // Each label is matched together with its amount, so a row must read as one run of text,
        // and the rows must follow in this order. The discount's sign is the real minus character
        // U+2212, not a hyphen.
        QVERIFY2(PdfTools::inOrder(text, {QStringLiteral("Subtotal $105"), QStringLiteral("Discount \u2212 $5"),
                                          QStringLiteral("Total $100"), QStringLiteral("Thank you for your visit")}),
                 qPrintable(text));
    }

    void a4StaysOnePageAndCentresItsColumn()
    {
        // 160 items are more than the single A4 page shows, which forces the list to be cut.
        const auto doc = ReceiptPdf::document(sale("S-1", 160), Json{{"paper", "a4"}}, std::nullopt, store());
        const QByteArray pdf = doc->toPdf();
        keep(pdf, QStringLiteral("receipt_a4_long.pdf"));
        QCOMPARE(PdfTools::pageSizes(pdf).size(), 1);
        const QString text = PdfTools::text(pdf);
        QVERIFY(text.contains(QStringLiteral("Item 2")));
        // The names run from "Item 1" to "Item 160", so the last one missing while an early one
        // remains shows that the cut falls at the end; the ellipsis marks it.
        QVERIFY(!text.contains(QStringLiteral("Item 160")));
        QVERIFY(text.contains(QStringLiteral("…")));
        // The 120 mm column in the middle: the store's name is centred on the page.
        const QList<PdfWord> words = PdfTools::words(pdf);
        const auto name =
            std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "Kestrel"; });
        QVERIFY(name != words.end());
        const auto repair =
            std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "Repair"; });
        // The name is three words, each with its own box, so its centre is taken between the left
        // edge of the first and the right edge of the last.
        const double mid = (name->box.left() + repair->box.right()) / 2;
        // 105 mm is half of the 210 mm sheet, about 297.6 points. The 45 mm checked below is the
        // margin left by the column: (210 − 120) / 2.
        QVERIFY(qAbs(mid - 105 * kPointsPerMm) < 2);
        // The receipt number's label starts at the column's left edge, 45 mm in.
        const auto receiptNo =
            std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "Receipt"; });
        QVERIFY(qAbs(receiptNo->box.left() - 45 * kPointsPerMm) < 1.5);
    }

    // An empty reference and a missing one differ in the job name: the empty text is kept as it
    // is, giving "tolvaren_", while a missing key falls back to "receipt". A return given as
    // second argument takes over the name from the sale, with "return" as its own fallback. The
    // barcode can't be empty, so it carries "#".
    void emptyRefAndJobNames()
    {
        const QByteArray pdf = ReceiptPdf::document(sale(""), Json::object(), std::nullopt, store())->toPdf();
        QCOMPARE(PdfTools::symbols(pdf), QStringList{QStringLiteral("CODE-128:#")});
        QCOMPARE(ReceiptPdf::jobName(sale("")), QStringLiteral("tolvaren_"));
        QCOMPARE(ReceiptPdf::jobName(Json::object()), QStringLiteral("tolvaren_receipt"));
        QCOMPARE(ReceiptPdf::jobName(sale(), Json::object()), QStringLiteral("tolvaren_return"));
        QCOMPARE(ReceiptPdf::jobName(sale(), Json{{"ref", "R-7"}}), QStringLiteral("tolvaren_R-7"));
    }

    void aReturnReceipt()
    {
        // The price is given as text and must still print as $12.50, with 2 × 12.5 making the 25
        // of the total. The debt amount of 30 differs from that total on purpose of the check
        // below, so "$30" can't be matched by the return value.
        const Json ret = {
            {"ref", "R-7"},         {"created", "2026-03-05 11:00:00"},
            {"by", "Selin"},        {"items", Json::array({{{"name", "Item 1"}, {"qty", 2}, {"price", "12.5"}}})},
            {"total", 25},          {"refund", 0},
            {"debt_off", 30},       {"method", "card"},
            {"reason", "Defective"}};
        const QByteArray pdf = ReceiptPdf::document(sale(), Json::object(), ret, store())->toPdf();
        keep(pdf, QStringLiteral("receipt_return.pdf"));
        const QString text = PdfTools::normalised(PdfTools::text(pdf));
        QVERIFY2(PdfTools::inOrder(text, {QStringLiteral("RETURN RECEIPT"), QStringLiteral("R-7"),
                                          QStringLiteral("Original receipt S-00042"), QStringLiteral("2 × $12.50 $25"),
                                          QStringLiteral("Return value $25"), QStringLiteral("Taken off customer debt"),
                                          QStringLiteral("Reason: Defective")}),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("$30")));
        // The refund is 0, and a zero refund leaves its row out instead of printing $0.
        QVERIFY(!text.contains(QStringLiteral("Refund to customer")));
        // The barcode holds the return's own reference, although the original sale's number is
        // printed on the same receipt.
        QCOMPARE(PdfTools::symbols(pdf), QStringList{QStringLiteral("CODE-128:R-7")});
    }

    void arabicPutsLabelsRightOfTheirValues()
    {
        Translation::instance().setLanguage(QStringLiteral("ar"));
        const QByteArray pdf = ReceiptPdf::document(sale(), Json::object(), std::nullopt, store())->toPdf();
        keep(pdf, QStringLiteral("receipt_ar.pdf"));
        const QList<PdfWord> words = PdfTools::words(pdf);
        // The match is on the whole word, so an amount with its dollar sign after the digits, or
        // split in two words, isn't found. The result is words.end() when nothing matches.
        const auto at = [&words](const QString& t) {
            return std::find_if(words.begin(), words.end(), [&t](const PdfWord& w) { return w.text == t; });
        };
        const auto amount = at(QStringLiteral("$100"));
        QVERIFY(amount != words.end());
        // The total's label is on the same line, right of its amount, and written in Arabic.
        const auto labelWord = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) {
            // Same line means vertical centres less than 3 points apart, which tolerates different
            // glyph heights. Requiring the left edge to lie beyond the amount's right edge rules
            // out the amount itself and a left-to-right layout.
            return qAbs(w.box.center().y() - amount->box.center().y()) < 3 && w.box.left() > amount->box.right()
                   && PdfText::inArabicBlock(PdfTools::normalised(w.text));
        });
        QVERIFY(labelWord != words.end());
        // Amounts stay left to right: the dollar sign before the digits.
        QVERIFY(at(QStringLiteral("$105")) != words.end());
        // The page's direction must not reach the bars: the code still decodes to the same text as
        // in English.
        QCOMPARE(PdfTools::symbols(pdf), QStringList{QStringLiteral("CODE-128:S-00042")});
    }
};

// The class with Q_OBJECT lives in this source file, so its generated moc code has to be included
// after the class definition.
QTEST_MAIN(TstReceiptPdf)
#include "tst_receipt_pdf.moc"
