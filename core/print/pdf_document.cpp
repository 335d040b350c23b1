/*
 * Turns pages of nodes into a PDF, a print job or a preview image. addPage() does the measuring
 * and stores the content size, page size and scale; the painting methods are const and read those
 * results. toPdf() goes through paint(), and both paint() and renderPage() set the painter to
 * points before calling paintPage(), which therefore needs no device resolution. Nodes are held by
 * pointer, so they must keep the layout addPage() gave them until painting is done.
 */
#include "core/print/pdf_document.h"

#include "core/print/pdf_build_error.h"
#include "core/print/pdf_units.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kWriterDpi = 1200;
constexpr int kMaxPreviewSide = 16384;

QPageLayout layoutOf(const QSizeF& points)
{
    // ExactMatch stops Qt from snapping to a standard size a few points away. The margins are zero
    // because paintPage() applies the page's own.
    return QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// Qt writes its own metadata stream without an author; ours carries title, author and tool.
QByteArray xmpMetadata(const QString& title, const QString& author)
{
    QByteArray xmp = "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                     "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
                     "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
                     "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
                     " xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>\n";
    // Escaping keeps an ampersand or angle bracket in the text from breaking the XML; the author
    // below needs the same.
    if (!title.isEmpty())
        xmp += "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" + title.toHtmlEscaped().toUtf8()
               + "</rdf:li></rdf:Alt></dc:title>\n";
    if (!author.isEmpty())
        xmp += "<dc:creator><rdf:Seq><rdf:li>" + author.toHtmlEscaped().toUtf8() + "</rdf:li></rdf:Seq></dc:creator>\n";
    xmp += "<xmp:CreatorTool>tolvaren</xmp:CreatorTool>\n"
           "<pdf:Producer>tolvaren</pdf:Producer>\n"
           "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>";
    return xmp;
}

} // namespace

PdfPageFormat PdfPageFormat::millimetres(double width, double height, double margin)
{
    const double m = pdfMm(margin);
    // A height that is not positive becomes 0, which addPage() takes as no fixed height.
    return PdfPageFormat{pdfMm(width), height > 0 ? pdfMm(height) : 0.0, QMarginsF(m, m, m, m)};
}

PdfDocument::PdfDocument(PdfTheme theme) : theme_(std::move(theme)) {}

void PdfDocument::addPage(PdfPage page)
{
    const PdfPageFormat& f = page.format;
    // A width of 595.28 is written as 595; one that is not finite falls back to a single point.
    const double width = std::max(1.0, std::round(std::isfinite(f.width) ? f.width : 1.0));
    const double fixedHeight = std::isfinite(f.height) && f.height > 0 ? std::max(1.0, std::round(f.height)) : 0.0;
    const double printableWidth = std::max(1.0, f.width - f.margins.left() - f.margins.right());

    // f still refers to the moved-from page, whose sizes and margins are plain numbers that a move
    // only copies, so they stay readable below.
    Laid laid{std::move(page), QSizeF(), QSizeF(), 1.0};
    if (laid.page.content) {
        const PdfLayoutContext context{theme_, laid.page.direction};
        laid.content = laid.page.content->layout(context, printableWidth);
    }
    if (fixedHeight > 0) {
        const double printableHeight = std::max(1.0, fixedHeight - f.margins.top() - f.margins.bottom());
        // With 200 by 300 points printable and content of 200 by 400, the scale is min(1, 1, 0.75)
        // = 0.75. The size check avoids dividing by zero for empty content.
        if (laid.page.shrinkToFit && laid.content.width() > 0 && laid.content.height() > 0)
            laid.scale =
                std::min({1.0, printableWidth / laid.content.width(), printableHeight / laid.content.height()});
        laid.pageSize = QSizeF(width, fixedHeight);
    } else {
        // As tall as the content, rounded up to the whole point the page is written in.
        const double needed = laid.content.height() + f.margins.top() + f.margins.bottom();
        // The small allowance keeps rounding noise from adding a point: 200.0000001 gives 200,
        // while 200.2 gives 201.
        laid.pageSize = QSizeF(width, std::max(1.0, std::ceil(needed - 1e-6)));
    }
    pages_.append(std::move(laid));
}

QSizeF PdfDocument::pageSize(int index) const
{
    return index >= 0 && index < pages_.size() ? pages_[index].pageSize : QSizeF();
}

QSizeF PdfDocument::contentSize(int index) const
{
    return index >= 0 && index < pages_.size() ? pages_[index].content : QSizeF();
}

double PdfDocument::contentScale(int index) const
{
    return index >= 0 && index < pages_.size() ? pages_[index].scale : 1.0;
}

void PdfDocument::paintPage(QPainter& painter, int index) const
{
    if (index < 0 || index >= pages_.size())
        return;
    const Laid& laid = pages_[index];
    if (!laid.page.content || laid.content.width() <= 0 || laid.content.height() <= 0)
        return;
    const QMarginsF& m = laid.page.format.margins;
    const double printableWidth = std::max(1.0, laid.page.format.width - m.left() - m.right());
    double x = m.left() + laid.page.offset.x();
    const double y = m.top() + laid.page.offset.y();
    // Only shrunk content is centred: 200 points at 0.75 in a width of 200 move right by 25.
    if (laid.scale < 1)
        x += (printableWidth - laid.content.width() * laid.scale) / 2;
    painter.save();
    // Moving before scaling keeps the margins and the offset in unscaled points.
    painter.translate(x, y);
    painter.scale(laid.scale, laid.scale);
    laid.page.content->paint(painter, QRectF(QPointF(0, 0), laid.content));
    painter.restore();
}

QByteArray PdfDocument::toPdf() const
{
    if (pages_.isEmpty())
        throw PdfBuildError::build(QStringLiteral("The document has no page."));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kWriterDpi);
        writer.setTitle(title_);
        writer.setCreator(QStringLiteral("tolvaren"));
        writer.setDocumentXmpMetadata(xmpMetadata(title_, author_));
        if (!paint(writer))
            throw PdfBuildError::build(QStringLiteral("The PDF could not be written."));
    }
    if (bytes.isEmpty())
        throw PdfBuildError::build(QStringLiteral("The PDF could not be written."));
    return bytes;
}

bool PdfDocument::paint(QPagedPaintDevice& device) const
{
    if (pages_.isEmpty())
        return false;
    // The size has to be set before begin() starts the first page; later pages set theirs before
    // newPage().
    device.setPageLayout(layoutOf(pages_.first().pageSize));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int i = 0; i < pages_.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(layoutOf(pages_[i].pageSize));
            if (!device.newPage()) {
                painter.end();
                return false;
            }
        }
        painter.save();
        // At 1200 dpi one point is 1200 / 72 = 16.67 device units. The restore below undoes this,
        // so the factor does not build up from page to page.
        painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
        paintPage(painter, i);
        painter.restore();
    }
    return painter.end();
}

QImage PdfDocument::renderPage(int index, double pixelsPerPoint) const
{
    // A bad index gives an invalid size, which counts as empty and ends in a null image.
    const QSizeF points = pageSize(index);
    if (points.isEmpty() || !std::isfinite(pixelsPerPoint) || pixelsPerPoint <= 0)
        return {};
    // A page 842 points tall asked for at 30 pixels per point would be 25260 pixels high; it is
    // drawn at 16384 / 842 = 19.46 instead.
    pixelsPerPoint = std::min(pixelsPerPoint, kMaxPreviewSide / std::max(points.width(), points.height()));
    QImage image(std::max(1, int(std::ceil(points.width() * pixelsPerPoint))),
                 std::max(1, int(std::ceil(points.height() * pixelsPerPoint))), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(pixelsPerPoint, pixelsPerPoint);
    paintPage(painter, index);
    painter.end();
    return image;
}
