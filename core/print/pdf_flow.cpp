/*
 * Breaks a list of blocks, tables and page breaks into pages and hands them to a PdfDocument.
 * addTo() first measures the header and footer to find the room between them, then walks the items
 * with y as the height used on the current page, and wraps each page in a FlowPage once the page
 * count is known. A table is not copied: its pages hold TableSlice nodes naming row ranges in the
 * shared table. PdfDocument::addPage() lays everything out again at the same printable width, so
 * the heights used for breaking still hold.
 */
#include "core/print/pdf_flow.h"

#include "core/print/pdf_table.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

// The rows of a table that land on one page.
class TableSlice : public PdfNode {
public:
    TableSlice(std::shared_ptr<PdfTable> table, int first, int last, bool withHeading)
        : table_(std::move(table)), first_(first), last_(last), withHeading_(withHeading)
    {}

    void paint(QPainter& painter, const QRectF& box) const override
    {
        table_->paintRows(painter, box, first_, last_, withHeading_);
    }

protected:
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override
    {
        // Slices of one table share its layout, so they must be laid out at the same width for the
        // row heights to agree.
        const QSizeF whole = table_->layout(context, maxWidth);
        double height = 0;
        if (withHeading_) {
            for (int r = 0; r < table_->headingRows(); ++r)
                height += table_->rowHeight(r);
        }
        // Row numbers count the heading rows too, and last_ is one past the final row.
        for (int r = first_; r < last_; ++r)
            height += table_->rowHeight(r);
        return QSizeF(whole.width(), height);
    }

private:
    std::shared_ptr<PdfTable> table_;
    int first_;
    int last_;
    bool withHeading_;
};

struct Placed {
    PdfNodePtr node;
    double y = 0;
};

// One page: its header at the top, its footer at the foot of the printable area, the body between.
class FlowPage : public PdfNode {
public:
    FlowPage(PdfNodePtr header, PdfNodePtr footer, QList<Placed> body, double height)
        : header_(std::move(header)), footer_(std::move(footer)), body_(std::move(body)), height_(height)
    {}

    void paint(QPainter& painter, const QRectF& box) const override
    {
        double top = box.top();
        if (header_) {
            header_->paint(painter, QRectF(box.left(), top, box.width(), header_->size().height()));
            top += header_->size().height();
        }
        // height_ fixes the footer's place: with 700 points and a footer of 30 it starts 670 below
        // the top, however short the body is.
        const double bottom = box.top() + height_ - (footer_ ? footer_->size().height() : 0);
        painter.save();
        painter.setClipRect(QRectF(box.left(), top, box.width(), std::max(0.0, bottom - top)), Qt::IntersectClip);
        for (const Placed& p : body_)
            p.node->paint(painter, QRectF(box.left(), top + p.y, box.width(), p.node->size().height()));
        painter.restore();
        if (footer_)
            footer_->paint(painter, QRectF(box.left(), bottom, box.width(), footer_->size().height()));
    }

protected:
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override
    {
        if (header_)
            header_->layout(context, maxWidth);
        if (footer_)
            footer_->layout(context, maxWidth);
        for (const Placed& p : body_)
            p.node->layout(context, maxWidth);
        return QSizeF(maxWidth, height_);
    }

private:
    PdfNodePtr header_;
    PdfNodePtr footer_;
    QList<Placed> body_;
    double height_;
};

} // namespace

PdfFlow::PdfFlow(PdfPageFormat format, Qt::LayoutDirection direction)
    : format_(std::move(format)), direction_(direction)
{}

void PdfFlow::add(PdfNodePtr node)
{
    if (node)
        items_.append(Item{std::move(node), nullptr, false});
}

void PdfFlow::add(std::shared_ptr<PdfTable> table)
{
    if (table)
        items_.append(Item{nullptr, std::move(table), false});
}

void PdfFlow::pageBreak()
{
    items_.append(Item{nullptr, nullptr, true});
}

void PdfFlow::addTo(PdfDocument& document) const
{
    const QMarginsF& m = format_.margins;
    const double width = std::max(1.0, format_.width - m.left() - m.right());
    // Breaking needs a format with a fixed height: the 0 that means as tall as the content leaves
    // just one point here.
    const double height = std::max(1.0, format_.height - m.top() - m.bottom());
    const PdfLayoutContext context{document.theme(), direction_};
    // Bands are as tall on every page, so those of a one-page document tell the room left.
    const auto bandHeight = [&](const PageBand& band) {
        // The band function runs here once to be measured and again for every finished page.
        const PdfNodePtr node = band ? band(1, 1) : nullptr;
        return node ? node->layout(context, width).height() : 0.0;
    };
    const double room = std::max(1.0, height - bandHeight(header_) - bandHeight(footer_));

    QList<QList<Placed>> pages(1);
    double y = 0;
    const auto newPage = [&] {
        pages.append(QList<Placed>());
        y = 0;
    };
    const auto place = [&](PdfNodePtr node) {
        const double h = node->layout(context, width).height();
        pages.last().append(Placed{std::move(node), y});
        y += h;
    };

    for (const Item& item : items_) {
        if (item.pageBreak) {
            // Two breaks in a row, or one at the very start, do not add a page.
            if (!pages.last().isEmpty())
                newPage();
        } else if (item.node) {
            // A block too tall for any page stays on the fresh page it starts, as y is 0 there.
            if (y > 0 && y + item.node->layout(context, width).height() > room)
                newPage();
            place(item.node);
        } else {
            PdfTable& table = *item.table;
            table.layout(context, width);
            double heading = 0;
            for (int r = 0; r < table.headingRows(); ++r)
                heading += table.rowHeight(r);
            const int rows = table.rowCount();
            int r = table.headingRows();
            bool first = true;
            // The body runs at least once, so a table of headings alone is still printed.
            do {
                const bool withHeading = first || table.repeatsHeading();
                double h = withHeading ? heading : 0;
                // The heading moves together with its first row: at y 60 in a room of 100, a
                // heading of 20 and a row of 30 need 110, so both go to the next page.
                if (y > 0 && y + h + (r < rows ? table.rowHeight(r) : 0) > room)
                    newPage();
                // At least one row on a page, however tall it is.
                int end = r;
                // From y 0 in a room of 100, a heading of 20 takes two rows of 30 and stops at 80,
                // since a third would reach 110.
                while (end < rows && (end == r || y + h + table.rowHeight(end) <= room))
                    h += table.rowHeight(end++);
                place(std::make_shared<TableSlice>(item.table, r, end, withHeading));
                r = end;
                first = false;
            } while (r < rows);
        }
    }
    // A break at the end leaves an empty last page; a flow with no content keeps its single page.
    if (pages.size() > 1 && pages.last().isEmpty())
        pages.removeLast();

    const int count = int(pages.size());
    for (int i = 0; i < count; ++i) {
        PdfPage page;
        page.format = format_;
        page.direction = direction_;
        page.content = std::make_shared<FlowPage>(header_ ? header_(i + 1, count) : nullptr,
                                                  footer_ ? footer_(i + 1, count) : nullptr, pages[i], height);
        document.addPage(std::move(page));
    }
}
