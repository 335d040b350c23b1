// The same document painted on a printer and on a preview image: the printer's pages follow the
// document's, and both carry symbols that decode.
#include "core/print/pdf.h"
#include "tests/support/pdf_tools.h"

#include <QImage>
#include <QPrinter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Paints one document twice, through a QPrinter that writes a PDF file and onto an image, and
// compares both with the page sizes and symbols of the document. The sizes come from the document,
// so doc.pageSize is the measure for the two outputs. The printed file is read back after paint
// has returned.
PdfNodePtr text(const QString& t, double size = 10, bool bold = false)
{
    return std::make_shared<PdfTextBlock>(t, PdfTextStyle{size, bold});
}

} // namespace

class TstPdfOnPrinter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void samePagesOnAPrinterAndAPreview()
    {
        PdfDocument doc(PdfText::theme());
        auto content = std::make_shared<PdfColumn>(
            QList<PdfNodePtr>{text(QStringLiteral("Kestrel Phone Repair"), 12, true),
                              PdfAligned::centred(PdfSymbol::qr(QStringLiteral("R-55"), 100)),
                              PdfAligned::centred(PdfSymbol::code128(QStringLiteral("R-55"), 160, 30))},
            10);
        doc.addPage({PdfPageFormat::millimetres(80, 0, 4), Qt::LeftToRight, content});
        // Both pages share one content node, so its layout for the narrower second page must not
        // spoil the first one. The second page is fixed at 40 mm high and shrinks what does not
        // fit.
        doc.addPage({PdfPageFormat::millimetres(62, 40, 2), Qt::LeftToRight, content, true});

        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setFullPage(true); // as the printing plugin sets it
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
        QVERIFY(doc.paint(printer));
        QFile printed(printer.outputFileName());
        QVERIFY(printed.open(QIODevice::ReadOnly));
        const QByteArray bytes = printed.readAll();
        const QList<QSizeF> sizes = PdfTools::pageSizes(bytes);
        QCOMPARE(sizes, QList<QSizeF>({doc.pageSize(0), doc.pageSize(1)}));
        // Each symbol is expected once although both pages carry it.
        QCOMPARE(PdfTools::symbols(bytes),
                 QStringList({QStringLiteral("CODE-128:R-55"), QStringLiteral("QR-Code:R-55")}));

        // The preview: the page at 3 px a point, symbols readable from the image alone.
        const QImage preview = doc.renderPage(0, 3);
        // Rounded up, so a part of a pixel at the edge counts as a whole one: 680.3 gives 681.
        QCOMPARE(preview.size(),
                 QSize(int(std::ceil(doc.pageSize(0).width() * 3)), int(std::ceil(doc.pageSize(0).height() * 3))));
        const QString png = dir.filePath(QStringLiteral("preview.png"));
        QVERIFY(preview.save(png));
        const QStringList decoded =
            QString::fromUtf8(PdfTools::run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png}))
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Compared as sets, because the order in which the reader reports the symbols does not
        // matter.
        QCOMPARE(QSet<QString>(decoded.begin(), decoded.end()),
                 QSet<QString>({QStringLiteral("CODE-128:R-55"), QStringLiteral("QR-Code:R-55")}));
    }
};

QTEST_MAIN(TstPdfOnPrinter)
#include "tst_pdf_on_printer.moc"
