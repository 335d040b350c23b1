// The document builder on its own: the Arabic rule, fonts inside the file, pages that follow their content,
// rows that run from the right, symbols that decode and refusal of what cannot be drawn.
#include "core/print/pdf.h"
#include "tests/support/pdf_tools.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Builds small documents out of node trees, writes them to PDF bytes and checks what PdfTools
// reads back from those bytes, not just the builder's own figures. Text and symbol nodes go into a
// column or row, addPage places that on a page format, and toPdf produces the file. Measures are
// in points unless a format is given in millimetres, and a page height of 0 means that the height
// follows the content. The cases share no document, so each can run alone.
PdfNodePtr text(const QString& t, double size = 10, bool bold = false)
{
    return std::make_shared<PdfTextBlock>(t, PdfTextStyle{size, bold});
}

PdfNodePtr labelValue(const QString& label, const QString& value)
{
    // The 0 and 1 decide who gets the width: the label takes what its text needs and the value
    // what is left, with a gap of 3 between them.
    return std::make_shared<PdfRow>(QList<PdfRowItem>{{text(label, 10, true), 0}, {text(value), 1}}, 3);
}

// Matches a whole word exactly and returns the first hit, or null. The pointer leads into the
// caller's list, so that list must outlive it and stay unchanged.
const PdfWord* find(const QList<PdfWord>& words, const QString& t)
{
    for (const PdfWord& w : words) {
        if (w.text == t)
            return &w;
    }
    return nullptr;
}

} // namespace

class TstPdfBuilder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void arabicRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("arabic");
        QTest::newRow("latin") << QStringLiteral("Repair R-12") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("hebrew") << QStringLiteral("שלום") << false;
        QTest::newRow("one arabic letter in latin") << QStringLiteral("Phone \u0645 12") << true;
        QTest::newRow("supplement block only") << QStringLiteral("abc \u0750") << true;
        QTest::newRow("extended-A block") << QStringLiteral("\u08A0") << true;
        QTest::newRow("presentation forms A") << QStringLiteral("\uFB50") << true;
        QTest::newRow("presentation forms B") << QStringLiteral("\uFEFC") << true;
        // Three near misses in one string: U+0780 follows the supplement block that ends at
        // U+077F, U+FE6F comes just before U+FE70, and U+FF00 just after U+FEFF. A range too wide
        // by a single character there turns the result true.
        QTest::newRow("just past the blocks") << QStringLiteral("\u0780\uFE6F\uFF00") << false;
    }

    void arabicRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, arabic);
        QCOMPARE(PdfText::hasArabic(text), arabic);
        QCOMPARE(PdfText::dir(text), arabic ? Qt::RightToLeft : Qt::LeftToRight);
    }

    void fontsTravelInsideTheFile()
    {
        const PdfTheme theme = PdfText::theme();
        QVERIFY(!theme.isDefault());
        PdfDocument doc(theme);
        doc.addPage({PdfPageFormat::millimetres(80, 0, 3), Qt::LeftToRight,
                     std::make_shared<PdfColumn>(QList<PdfNodePtr>{
                         text(QStringLiteral("Receipt"), 10, true), text(QStringLiteral("Total 12")),
                         text(QStringLiteral("الإجمالي")), text(QStringLiteral("المتبقي"), 10, true)})});
        const QStringList fonts = PdfTools::fonts(doc.toPdf());
        QStringList names;
        for (const QString& line : fonts) {
            // Columns are counted from the end because a font type such as "CID TrueType" holds a
            // space. In "ABCDEF+NotoSans-Bold CID TrueType Identity-H yes yes yes 5 0" there are 9
            // parts, and index 9 - 5 = 4 is the first "yes", the embedding flag.
            const QStringList cols = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QCOMPARE(cols.value(cols.size() - 5), QStringLiteral("yes")); // emb
            names << cols.first().section(QLatin1Char('+'), -1);
        }
        // Sorting makes the order of the fonts in the file irrelevant, but the comparison stays
        // strict: a fifth font, or one listed twice, fails it.
        names.sort();
        QCOMPARE(names, QStringList({QStringLiteral("NotoSans-Bold"), QStringLiteral("NotoSans-Regular"),
                                     QStringLiteral("NotoSansArabic-Bold"), QStringLiteral("NotoSansArabic-Regular")}));
    }

    void pagesFollowTheirContent()
    {
        PdfDocument doc(PdfText::theme());
        QList<PdfNodePtr> lines;
        for (int i = 0; i < 12; ++i)
            lines << text(QStringLiteral("Line %1 of a receipt that is long enough to wrap once or twice").arg(i));
        auto content = std::make_shared<PdfColumn>(lines);
        // Margins come as left, top, right, bottom: the text may be 200 - 10 - 10 = 180 wide, and
        // the 12 and 8 make up the 20 added to the content height below.
        const PdfPageFormat roll{200, 0, QMarginsF(10, 12, 10, 8)};
        doc.addPage({roll, Qt::LeftToRight, content});
        doc.addPage({PdfPageFormat{300, 150, {}}, Qt::LeftToRight, text(QStringLiteral("fixed"))});

        const double contentHeight = doc.contentSize(0).height();
        QVERIFY(contentHeight > 12 * 10);
        // Rounding up keeps the page from being shorter than its content and margins: content of
        // 300.4 gives 320.4 and a page of 321.
        QCOMPARE(doc.pageSize(0), QSizeF(200, std::ceil(contentHeight + 20)));
        const QList<QSizeF> sizes = PdfTools::pageSizes(doc.toPdf());
        QCOMPARE(sizes, QList<QSizeF>({doc.pageSize(0), QSizeF(300, 150)}));
    }

    void rowsRunFromTheStartOfThePage_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("left to right") << int(Qt::LeftToRight);
        QTest::newRow("right to left") << int(Qt::RightToLeft);
    }

    void rowsRunFromTheStartOfThePage()
    {
        QFETCH(int, direction);
        const bool rtl = direction == Qt::RightToLeft;
        PdfDocument doc(PdfText::theme());
        doc.addPage({PdfPageFormat{300, 0, QMarginsF(10, 10, 10, 10)}, Qt::LayoutDirection(direction),
                     std::make_shared<PdfColumn>(
                         QList<PdfNodePtr>{labelValue(QStringLiteral("Device:"), QStringLiteral("Apple iPhone 13"))})});
        const QByteArray pdf = doc.toPdf();
        const QList<PdfWord> words = PdfTools::words(pdf);
        const PdfWord* label = find(words, QStringLiteral("Device:"));
        const PdfWord* first = find(words, QStringLiteral("Apple"));
        const PdfWord* last = find(words, QStringLiteral("13"));
        QVERIFY(label && first && last);
        // Latin text keeps its own order in either page.
        QVERIFY(first->box.left() < last->box.left());
        QVERIFY(PdfTools::text(pdf).contains(QStringLiteral("Apple iPhone 13")));
        if (rtl) {
            QVERIFY(qAbs(label->box.right() - 290) < 2); // the label starts at the right margin
            QVERIFY(last->box.right() < label->box.left());
            QVERIFY(label->box.left() - last->box.right() < 8); // and the value stands right beside it
        } else {
            QVERIFY(qAbs(label->box.left() - 10) < 2);
            QVERIFY(first->box.left() > label->box.right());
            // The row's gap is 3; the limit of 8 leaves some room around the word boxes, yet fails
            // if the value is pushed to the far side.
            QVERIFY(first->box.left() - label->box.right() < 8);
        }
    }

    void symbolsDecode()
    {
        PdfDocument doc(PdfText::theme());
        auto qr = PdfSymbol::qr(QStringLiteral("https://example.test/t/R-1042?x=1"), 90);
        auto code = PdfSymbol::code128(QStringLiteral("AB-1234567890"), 200, 40);
        QVERIFY(qr->modules() >= 21 && qr->modules() == qr->rows());
        doc.addPage(
            {PdfPageFormat{260, 0, QMarginsF(20, 20, 20, 20)}, Qt::LeftToRight,
             std::make_shared<PdfColumn>(QList<PdfNodePtr>{PdfAligned::centred(qr), PdfAligned::centred(code)}, 20)});
        QCOMPARE(PdfTools::symbols(doc.toPdf()),
                 QStringList({QStringLiteral("CODE-128:AB-1234567890"),
                              QStringLiteral("QR-Code:https://example.test/t/R-1042?x=1")}));
    }

    void refusesWhatCannotBeDrawn_data()
    {
        QTest::addColumn<int>("kind"); // 0 Code 128, 1 QR
        QTest::addColumn<QString>("content");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("arabic in code 128") << 0 << QStringLiteral("R12 محمد") << 100.0 << 20.0;
        QTest::newRow("code 128 without width") << 0 << QStringLiteral("R12") << 0.0 << 20.0;
        QTest::newRow("code 128 negative width") << 0 << QStringLiteral("R12") << -5.0 << 20.0;
        QTest::newRow("code 128 without height") << 0 << QStringLiteral("R12") << 100.0 << 0.0;
        // Every ordered comparison with NaN is false, so a test such as width <= 0 would let this
        // value through; it has to be refused all the same.
        QTest::newRow("code 128 not a number") << 0 << QStringLiteral("R12") << std::nan("") << 10.0;
        QTest::newRow("empty code 128") << 0 << QString() << 100.0 << 20.0;
        QTest::newRow("qr without size") << 1 << QStringLiteral("x") << 0.0 << 0.0;
        // The largest QR symbol holds fewer than 3000 bytes, so 8000 letters fit in none, whatever
        // the size asked for.
        QTest::newRow("qr too long") << 1 << QString(8000, QLatin1Char('x')) << 50.0 << 50.0;
    }

    void refusesWhatCannotBeDrawn()
    {
        QFETCH(int, kind);
        QFETCH(QString, content);
        QFETCH(double, width);
        QFETCH(double, height);
        try {
            if (kind == 0)
                PdfSymbol::code128(content, width, height);
            else
                PdfSymbol::qr(content, width);
            QFAIL("the symbol was made");
        } catch (const PdfBuildError& e) {
            QVERIFY(!e.message().isEmpty());
            // Of the Code 128 rows, just the Arabic one has a valid size and some content, so its
            // refusal is about the characters and the message must name the symbol type.
            if (kind == 0 && width > 0 && height > 0 && !content.isEmpty())
                QVERIFY2(e.message().contains(QStringLiteral("Code 128")), qPrintable(e.message()));
        }
    }

    // A cut text whose rest wraps however short it is made (beside an amount wider than the page,
    // its column is narrower than a letter) keeps to its lines instead of trying for ever.
    void aCutTextNarrowerThanALetterKeepsToItsLines()
    {
        PdfTextStyle style{10, false};
        style.maxLines = 2;
        auto cut = std::make_shared<PdfTextBlock>(QStringLiteral("x ").repeated(400), style);
        auto whole = std::make_shared<PdfTextBlock>(QStringLiteral("x ").repeated(400), PdfTextStyle{10, false});
        // Three hundred digits at 10 points are far wider than the 112 points between the margins,
        // which leaves next to nothing for the text beside them.
        auto wide = text(QString(300, QLatin1Char('9')));
        auto column = std::make_shared<PdfColumn>(QList<PdfNodePtr>{
            std::make_shared<PdfRow>(QList<PdfRowItem>{{cut, 1}, {wide, 0}}, 3),
            std::make_shared<PdfRow>(QList<PdfRowItem>{{whole, 1}, {text(QString(300, QLatin1Char('9'))), 0}}, 3)});
        PdfDocument doc(PdfText::theme());
        doc.addPage({PdfPageFormat{120, 80, QMarginsF(4, 4, 4, 4)}, Qt::LeftToRight, column, false});
        QVERIFY(doc.toPdf().startsWith("%PDF"));
        // Rules out a height of zero, which would pass the comparison below without any line
        // having been kept.
        QVERIFY(cut->size().height() > 0);
        // Two lines of the cut text against the hundreds its whole copy wraps to.
        QVERIFY2(cut->size().height() * 50 < whole->size().height(),
                 qPrintable(QStringLiteral("%1 / %2").arg(cut->size().height()).arg(whole->size().height())));
    }

    void emptyDocumentIsAnError()
    {
        PdfDocument doc(PdfText::theme());
        QVERIFY_THROWS_EXCEPTION(PdfBuildError, doc.toPdf());
    }

    void shrinksToFitButNeverGrows()
    {
        QList<PdfNodePtr> lines;
        for (int i = 0; i < 10; ++i)
            lines << text(QStringLiteral("Line %1").arg(i), 12);
        auto tall = std::make_shared<PdfColumn>(lines);
        PdfDocument doc(PdfText::theme());
        // Ten lines at 12 points need at least 120, but 80 - 4 - 4 = 72 are printable, so the last
        // argument, true, has to shrink the column. A height of 160 would give a scale of 72 / 160
        // = 0.45.
        doc.addPage({PdfPageFormat{120, 80, QMarginsF(4, 4, 4, 4)}, Qt::LeftToRight, tall, true});
        doc.addPage(
            {PdfPageFormat{120, 80, QMarginsF(4, 4, 4, 4)}, Qt::LeftToRight, text(QStringLiteral("short")), true});
        const double scale = doc.contentScale(0);
        QVERIFY(scale < 1);
        QCOMPARE(doc.contentSize(0).height() * scale, 72.0); // the printable height exactly
        QCOMPARE(doc.contentScale(1), 1.0);

        // Anchored at the top centre: the shrunk column's ink sits in the middle of the page width.
        const QImage page = doc.renderPage(0, 4);
        // The bounds start at the wrong ends so that the first dark pixel replaces them. On a
        // blank page minY would stay at 320 and fail the last check.
        int minX = page.width(), maxX = 0, minY = page.height();
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (qGray(page.pixel(x, y)) < 128) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                }
            }
        }
        // Half of the width freed by shrinking goes to each side: at a scale of 0.5 that is 4 +
        // (112 - 56) / 2 = 32 points, or 128 pixels at 4 a point. The checks below allow two
        // pixels of slack.
        const double left = 4 + (112 - 112 * scale) / 2;
        QVERIFY2(minX >= int(left * 4) - 2, qPrintable(QString::number(minX)));
        QVERIFY(maxX <= int((120 - left) * 4) + 2);
        QVERIFY(minY >= 4 * 4 && minY < 10 * 4);
    }
};

QTEST_MAIN(TstPdfBuilder)
#include "tst_pdf_builder.moc"
