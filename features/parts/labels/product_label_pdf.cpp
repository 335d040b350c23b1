/*
 * Turns parts, counts and options into a document of barcode labels. Each part's label is a column
 * of texts and a Code 128 symbol inside a box of the paper's exact size, and the sizes inside it
 * are worked out from that paper and the number of text lines. Label papers then get one page per
 * copy, while A4 gets sheets that place up to 24 boxes on a grid. Sizes are kept in millimetres up
 * to the point where a node is built or painted, and pdfMm converts them there.
 */
#include "features/parts/labels/product_label_pdf.h"

#include "core/format/fmt.h"
#include "core/print/pdf.h"
#include "core/session/session_service.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

constexpr double kA4WidthMm = 210;
constexpr double kA4HeightMm = 297;
constexpr double kPaddingMm = 1.5;
constexpr double kNameGapMm = 0.4;
constexpr double kBarcodeGapMm = 0.3;

// The sizes of one label of W × H mm with `lines` text lines beside the barcode, in millimetres.
struct LabelMetrics {
    double base;
    double barcodeWidth;
    double barcodeHeight;

    // On a 50 × 30 label with three lines, usable is 27, so base is 27 / 8.5, about 3.18 mm. The
    // barcode is 50 - 7 = 43 mm wide and 27 - 12.39 - 3.65 - 1, about 9.96 mm high. Fewer lines
    // leave a taller barcode. The limits hold at the extremes: an 80 mm roll would give 73 mm of
    // width and is held to 60.
    LabelMetrics(const LabelPaper& paper, int lines)
    {
        const double usable = paper.heightMm - 3;
        base = std::clamp(usable / 8.5, 2.2, 3.6);
        barcodeWidth = std::clamp(paper.widthMm - 3 - 4, 10.0, 60.0);
        barcodeHeight = std::clamp(usable - lines * 1.3 * base - 1.15 * base - 1, 5.0, 40.0);
    }

    // A font size of `share` × the base size, in points.
    double font(double share) const { return pdfMm(share * base); }
};

// A box of exactly the label's size: its content in one column, centred both ways inside the
// padding, and nothing drawn outside the label (on an A4 sheet the neighbours stay clean).
class LabelBox : public PdfNode {
public:
    LabelBox(PdfNodePtr content, double width, double height)
        : content_(std::move(content)), width_(width), height_(height)
    {}

    void paint(QPainter& painter, const QRectF& box) const override
    {
        // Takes only the corner from the given box; the size is the label's own, so a larger box
        // does not stretch it.
        const QRectF label(box.topLeft(), QSizeF(width_, height_));
        const QRectF inner = label.adjusted(pad(), pad(), -pad(), -pad());
        const QSizeF s = content_->size();
        painter.save();
        // Intersecting keeps any clip already set by the caller, and the save and restore around
        // it stop this clip from leaking into the next label.
        painter.setClipRect(label, Qt::IntersectClip);
        // Needs the layout done first, as it reads the content's measured size. Content 20 mm high
        // in 27 mm of inner height starts 3.5 mm down; content taller than the inner box runs over
        // equally at top and bottom and is cut at the label's edge.
        content_->paint(
            painter, QRectF(inner.left(), inner.top() + (inner.height() - s.height()) / 2, inner.width(), s.height()));
        painter.restore();
    }

protected:
    QSizeF measure(const PdfLayoutContext& context, double) override
    {
        // The offered width is ignored, since a label's size comes from its paper. The floor of 1
        // keeps the content's width positive when the padding would use it all up.
        content_->layout(context, std::max(width_ - 2 * pad(), 1.0));
        return QSizeF(width_, height_);
    }

private:
    static double pad() { return pdfMm(kPaddingMm); }

    PdfNodePtr content_;
    double width_;
    double height_;
};

// One A4 sheet of a run: label k at its cell of the grid.
class SheetRun : public PdfNode {
public:
    explicit SheetRun(QList<PdfNodePtr> labels) : labels_(std::move(labels)) {}

    void paint(QPainter& painter, const QRectF& box) const override
    {
        // The index starts again at 0 on every sheet, because each sheet is given its own slice of
        // the run.
        for (qsizetype k = 0; k < labels_.size(); ++k) {
            const QRectF cell = ProductLabelPdf::sheetCell(int(k));
            labels_[k]->paint(painter, QRectF(box.left() + pdfMm(cell.left()), box.top() + pdfMm(cell.top()),
                                              pdfMm(cell.width()), pdfMm(cell.height())));
        }
    }

protected:
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override
    {
        for (const PdfNodePtr& label : labels_)
            label->layout(context, maxWidth);
        // Claims the full height of the sheet even when the last one is only partly filled.
        return QSizeF(maxWidth, pdfMm(kA4HeightMm));
    }

private:
    QList<PdfNodePtr> labels_;
};

PdfNodePtr line(const QString& text, double size, bool bold, Qt::LayoutDirection run)
{
    PdfTextStyle style;
    style.size = size;
    style.bold = bold;
    // Each text must stay on one line: the barcode's height is worked out from a count of lines,
    // and a long name that wrapped would push the column past the label.
    style.maxLines = 1;
    return std::make_shared<PdfTextBlock>(text, style, PdfAlign::Center, run);
}

// Names run right to left when they hold Arabic letters; codes and prices never do.
Qt::LayoutDirection nameDirection(const QString& text)
{
    return PdfText::inArabicBlock(text) ? Qt::RightToLeft : Qt::LeftToRight;
}

PdfNodePtr gap(double mm)
{
    return PdfPadding::vertical(nullptr, pdfMm(mm), 0);
}

PdfNodePtr label(const PartRecord& part, const LabelOptions& options, const LabelShop& shop, const LabelPaper& paper)
{
    // A switched-off line and an empty value both end as empty text, so one check on the text
    // below decides whether the line is drawn.
    const QString shopName = options.showStore ? shop.name : QString();
    const QString price = options.showPrice ? Fmt::money(part.unitPrice, shop.currency) : QString();
    const QString sku = options.showSku ? part.sku : QString();
    // Counts the name plus the shop and the price when shown. It must match the lines added below,
    // since the barcode gets the height they leave. The code line under the barcode is not in this
    // count.
    const int lines = 1 + (shopName.isEmpty() ? 0 : 1) + (price.isEmpty() ? 0 : 1);
    const LabelMetrics m(paper, lines);

    QList<PdfNodePtr> column;
    if (!shopName.isEmpty())
        column << line(shopName, m.font(0.85), false, nameDirection(shopName));
    column << line(part.name, m.font(1), true, nameDirection(part.name)) << gap(kNameGapMm);
    // Without a barcode there is nothing to encode, so the symbol is left out.
    if (!part.barcode.isEmpty())
        column << PdfAligned::centred(PdfSymbol::code128(part.barcode, pdfMm(m.barcodeWidth), pdfMm(m.barcodeHeight)));
    column << gap(kBarcodeGapMm);
    // A SKU shares the barcode's line instead of adding one: "123" with SKU "A1" reads "123 · A1".
    const QString code = sku.isEmpty() ? part.barcode : part.barcode + QStringLiteral(" · ") + sku;
    column << line(code, m.font(0.8), false, Qt::LeftToRight);
    if (!price.isEmpty())
        column << line(price, m.font(1.15), true, Qt::LeftToRight);
    return std::make_shared<LabelBox>(std::make_shared<PdfColumn>(std::move(column)), pdfMm(paper.widthMm),
                                      pdfMm(paper.heightMm));
}

} // namespace

LabelShop LabelShop::current()
{
    const SessionService* session = SessionService::I();
    return session ? LabelShop{session->storeName(), session->currency()} : LabelShop{};
}

QRectF ProductLabelPdf::sheetCell(int index)
{
    const LabelPaper& paper = LabelPaper::of(QStringLiteral("a4"));
    // Whatever the grid leaves over is split evenly between opposite edges. Three labels of 70 mm
    // fill the 210 mm exactly, so side is 0; eight of 37 mm make 296, so top is 0.5.
    const double side = (kA4WidthMm - LabelPaper::kSheetColumns * paper.widthMm) / 2;
    const double top = (kA4HeightMm - LabelPaper::kSheetRows * paper.heightMm) / 2;
    // Cells fill row by row: index 4 is column 1, row 1, at 70 mm across and 37.5 mm down, and
    // index 23 is the last one, ending 296.5 mm down.
    const int column = index % LabelPaper::kSheetColumns;
    const int row = index / LabelPaper::kSheetColumns;
    return QRectF(side + column * paper.widthMm, top + row * paper.heightMm, paper.widthMm, paper.heightMm);
}

std::shared_ptr<PdfDocument> ProductLabelPdf::document(const QList<LabelItem>& items, const LabelOptions& options,
                                                       const LabelShop& shop)
{
    const LabelPaper& paper = LabelPaper::of(options.paper);
    // Each part's label is laid out once and painted for every copy.
    QList<PdfNodePtr> labels;
    for (const LabelItem& item : items) {
        // A part set to 0 labels is skipped before its label is built.
        if (item.count <= 0)
            continue;
        const PdfNodePtr one = label(item.part, options, shop, paper);
        for (int i = 0; i < item.count; ++i)
            labels << one;
    }

    auto doc = std::make_shared<PdfDocument>(PdfText::theme());
    doc->setAuthor(shop.name);
    PdfPage page;
    if (paper.a4) {
        page.format = PdfPageFormat::millimetres(kA4WidthMm, kA4HeightMm, 0);
        // A run of 30 labels gives one sheet of 24 and one of 6, as mid returns just what is left
        // at the end.
        for (qsizetype first = 0; first < labels.size(); first += LabelPaper::kPerSheet) {
            page.content = std::make_shared<SheetRun>(labels.mid(first, LabelPaper::kPerSheet));
            doc->addPage(page);
        }
    } else {
        page.format = PdfPageFormat::millimetres(paper.widthMm, paper.heightMm, 0);
        // Here every copy is a page of the label's own size, so the page count equals the number
        // of labels.
        for (const PdfNodePtr& one : labels) {
            page.content = one;
            doc->addPage(page);
        }
    }
    return doc;
}

QByteArray ProductLabelPdf::build(const QList<LabelItem>& items, const LabelOptions& options, const LabelShop& shop)
{
    // Goes through document, so the bytes hold the same pages as the ones painted for printing.
    return document(items, options, shop)->toPdf();
}
