/*
 * Lays an invoice out as a PDF of one page. build waits for document, which fetches the logo if it
 * has an address and passes it with the record to laidOut. There Content builds a tree of nodes,
 * which is measured and, if too high, rebuilt with fewer description lines. The node classes work
 * in two passes: layout measures a node and its children for a width, and paint then draws into a
 * box using the sizes measured before, so a node must be laid out before it is painted.
 */
#include "features/invoices/print/invoice_pdf.h"

#include "core/format/fmt.h"
#include "core/print/pdf_box.h"
#include "core/print/pdf_flex.h"
#include "core/print/pdf_image_box.h"
#include "core/print/pdf_image_loader.h"
#include "core/print/pdf_text.h"
#include "core/print/pdf_text_block.h"
#include "core/state/translation.h"
#include "features/invoices/model/invoice_logo.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

const QColor kTitle(18, 78, 74);
const QColor kHeadBand(234, 243, 241);
const QColor kGrey(97, 97, 97);
const QColor kThanks(117, 117, 117);

// The room inside the margins. laidOut gives the page the same size and margins, so what is
// measured against these two values matches the page.
constexpr double kContentWidth = InvoicePdf::kPageWidth - 2 * InvoicePdf::kMargin;
constexpr double kContentHeight = InvoicePdf::kPageHeight - 2 * InvoicePdf::kMargin;
// The end block of the header never takes more of the width than this, so the shop keeps room.
constexpr double kTitleBlockShare = 0.45;
// The most lines a description may take: far more than a page holds; the page decides.
constexpr int kMostDescriptionLines = 60;

// A band filled with one colour behind its content, across the whole width.
class Band : public PdfNode {
public:
    Band(PdfNodePtr child, QColor fill) : child_(std::move(child)), fill_(fill) {}

    void paint(QPainter& painter, const QRectF& box) const override
    {
        // The fill comes first, or it would cover the child.
        painter.fillRect(box, fill_);
        child_->paint(painter, QRectF(box.left(), box.top(), box.width(), child_->size().height()));
    }

protected:
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override
    {
        // Takes the whole width offered even if the child is narrower, so the colour reaches both
        // edges.
        return QSizeF(maxWidth, child_->layout(context, maxWidth).height());
    }

private:
    PdfNodePtr child_;
    QColor fill_;
};

// A band of `height` with a black line of 1 point across its middle.
class Divider : public PdfNode {
public:
    explicit Divider(double height) : height_(height) {}

    void paint(QPainter& painter, const QRectF& box) const override
    {
        // Centred by the line's own thickness: in a divider of 30 it runs from 14.5 to 15.5, in
        // one of 16 from 7.5 to 8.5.
        painter.fillRect(QRectF(box.left(), box.top() + (height_ - 1) / 2, box.width(), 1), Qt::black);
    }

protected:
    QSizeF measure(const PdfLayoutContext&, double maxWidth) override { return QSizeF(maxWidth, height_); }

private:
    double height_;
};

// Empty room of a fixed height.
class Gap : public PdfNode {
public:
    explicit Gap(double height) : height_(height) {}
    void paint(QPainter&, const QRectF&) const override {}

protected:
    QSizeF measure(const PdfLayoutContext&, double maxWidth) override { return QSizeF(maxWidth, height_); }

private:
    double height_;
};

// A column as wide as its widest child (at most `most` points), its children placed at the end
// side of the page's direction.
class EndColumn : public PdfNode {
public:
    EndColumn(QList<PdfNodePtr> children, double most) : children_(std::move(children)), most_(most) {}

    void paint(QPainter& painter, const QRectF& box) const override
    {
        double y = box.top();
        for (const PdfNodePtr& child : children_) {
            const QSizeF s = child->size();
            // Each child is aligned by its own width, so a wide title and a short number share the
            // end edge: the right one in left to right, the left one in right to left.
            child->paint(painter, QRectF(pdfAlignedX(box, s.width(), PdfAlign::End, direction()), y, s.width(),
                                         s.height()));
            y += s.height();
        }
    }

protected:
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override
    {
        // The limit applies to the children's layout, so a long text has to fit within it; the
        // column then shrinks to the widest child and leaves the rest of the room to its
        // neighbour.
        const double room = std::min(maxWidth, most_);
        double widest = 0;
        double height = 0;
        for (const PdfNodePtr& child : children_) {
            const QSizeF s = child->layout(context, room);
            widest = std::max(widest, s.width());
            height += s.height();
        }
        return QSizeF(widest, height);
    }

private:
    QList<PdfNodePtr> children_;
    double most_;
};

// `child` laid out `width` points wide against the end side of the page's direction.
class AtEnd : public PdfNode {
public:
    AtEnd(PdfNodePtr child, double width) : child_(std::move(child)), width_(width) {}

    void paint(QPainter& painter, const QRectF& box) const override
    {
        // The same smaller value as in measure, so the child is painted at the width it was laid
        // out for.
        const double w = std::min(width_, box.width());
        child_->paint(painter, QRectF(pdfAlignedX(box, w, PdfAlign::End, direction()), box.top(), w,
                                      child_->size().height()));
    }

protected:
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override
    {
        return QSizeF(maxWidth, child_->layout(context, std::min(width_, maxWidth)).height());
    }

private:
    PdfNodePtr child_;
    double width_;
};

// The whole content area: `top` from its top edge, `bottom` standing on its bottom edge.
class PageFill : public PdfNode {
public:
    PageFill(PdfNodePtr top, PdfNodePtr bottom, double height)
        : top_(std::move(top)), bottom_(std::move(bottom)), height_(height)
    {}

    void paint(QPainter& painter, const QRectF& box) const override
    {
        top_->paint(painter, QRectF(box.left(), box.top(), box.width(), top_->size().height()));
        const double h = bottom_->size().height();
        // Placed upwards from the bottom edge: in a box 700 high, a bottom part of 20 starts at
        // 680. The two parts are not kept apart here; laidOut chooses the top against the room the
        // bottom leaves.
        bottom_->paint(painter, QRectF(box.left(), box.top() + box.height() - h, box.width(), h));
    }

protected:
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override
    {
        // Neither height enters the result, but paint reads both, so both parts are laid out here.
        top_->layout(context, maxWidth);
        bottom_->layout(context, maxWidth);
        return QSizeF(maxWidth, height_);
    }

private:
    PdfNodePtr top_;
    PdfNodePtr bottom_;
    double height_;
};

PdfNodePtr text(const QString& value, double size, QColor color = Qt::black, bool bold = false, int maxLines = 0,
                Qt::LayoutDirection run = Qt::LayoutDirectionAuto, PdfAlign align = PdfAlign::Start)
{
    PdfTextStyle style;
    style.size = size;
    style.bold = bold;
    style.color = color;
    style.maxLines = maxLines;
    return std::make_shared<PdfTextBlock>(value, style, align, run);
}

// Phones, numbers, dates and amounts read left to right on every page.
PdfNodePtr ltr(const QString& value, double size, QColor color = Qt::black, bool bold = false, int maxLines = 1,
               PdfAlign align = PdfAlign::Start)
{
    return text(value, size, color, bold, maxLines, Qt::LeftToRight, align);
}

// A label with its value on one baseline. `bold` applies to the value alone: totals sets it for
// the total and the amount due, while the paid amount stays plain.
PdfNodePtr kv(const QString& label, const QString& value, bool bold)
{
    return PdfPadding::vertical(std::make_shared<PdfRow>(QList<PdfRowItem>{{text(label, 12, kGrey, false, 1), 1},
                                                                           {ltr(value, 12, Qt::black, bold), 0}},
                                                         8, PdfRow::Cross::Baseline),
                                3, 3);
}

// Builds the parts of the page from the record. It holds only references to the record and the
// logo, so both have to outlive it. Each call of top makes a new tree, which lets laidOut try
// several line counts and keep the one that fits.
class Content {
public:
    Content(const InvoiceRecord& r, const std::optional<QImage>& logo) : r_(r), logo_(logo) {}

    // Everything above the line of thanks, the description cut after `descriptionLines` lines.
    PdfNodePtr top(int descriptionLines) const
    {
        // The description is the one text here whose limit varies. The others have fixed limits of
        // one to four lines, so the search in laidOut needs to change a single number.
        return std::make_shared<PdfColumn>(QList<PdfNodePtr>{
            header(), std::make_shared<Divider>(30), customer(), std::make_shared<Gap>(20), tableHead(),
            line(descriptionLines), std::make_shared<Divider>(16), totals()});
    }

    PdfNodePtr thanks() const
    {
        // Kept apart from top because its height is taken off the page before the rest is
        // measured.
        return text(tx(QStringLiteral("invoices.thanks")), 12, kThanks, false, 1, Qt::LayoutDirectionAuto,
                    PdfAlign::Center);
    }

private:
    PdfNodePtr header() const
    {
        QList<PdfNodePtr> shop;
        // Without a logo, or with a null image, the shop block simply starts with the gap.
        if (logo_ && !logo_->isNull())
            shop << std::make_shared<PdfAligned>(std::make_shared<PdfImageBox>(*logo_, 50), PdfAlign::Start);
        shop << std::make_shared<Gap>(6) << text(r_.store.name, 16, Qt::black, true, 2);
        if (!r_.store.phone.isEmpty())
            shop << ltr(r_.store.phone, 12, kGrey);
        if (!r_.store.address.isEmpty())
            shop << text(r_.store.address, 12, kGrey, false, 2);

        // Upper case depends on the language, as with the dotted and dotless i in Turkish, and
        // QString::toUpper would ignore that.
        const QString title = QLocale(Fmt::loc()).toUpper(tx(QStringLiteral("invoices.invoice")));
        // A content width of 500 points would give this block at most 225, however long the
        // invoice number is; the number may wrap onto a second line.
        auto end = std::make_shared<EndColumn>(
            QList<PdfNodePtr>{text(title, 26, kTitle, true, 1, Qt::LayoutDirectionAuto, PdfAlign::End),
                              ltr(r_.invoiceNo, 12, Qt::black, false, 2, PdfAlign::End),
                              ltr(r_.dateText(), 12, kGrey, false, 1, PdfAlign::End)},
            kContentWidth * kTitleBlockShare);
        return std::make_shared<PdfRow>(QList<PdfRowItem>{{std::make_shared<PdfColumn>(shop), 1}, {end, 0}}, 12);
    }

    PdfNodePtr customer() const
    {
        QList<PdfNodePtr> rows{text(tx(QStringLiteral("invoices.bill_to")), 10, kGrey, false, 1),
                               text(r_.billToName(QStringLiteral("-")), 13, Qt::black, true, 2)};
        if (!r_.billTo.phone.isEmpty())
            rows << ltr(r_.billTo.phone, 12);
        if (!r_.tracking.isEmpty()) {
            const QString label = tx(QStringLiteral("invoices.tracking")) + QStringLiteral(": ");
            // Label and number are separate nodes. In one text, a number such as "12-34" after
            // Arabic letters would be shown as "34-12".
            rows << std::make_shared<PdfRow>(
                QList<PdfRowItem>{{text(label, 12, kGrey, false, 1, PdfText::dir(label)), 0},
                                  {ltr(r_.tracking, 12, kGrey), 1}},
                0, PdfRow::Cross::Baseline);
        }
        return std::make_shared<PdfColumn>(rows);
    }

    PdfNodePtr tableHead() const
    {
        auto row = std::make_shared<PdfRow>(
            QList<PdfRowItem>{{text(tx(QStringLiteral("invoices.description")), 12, kTitle, true, 1), 1},
                              {text(tx(QStringLiteral("invoices.amount")), 12, kTitle, true, 1), 0}},
            12, PdfRow::Cross::Baseline);
        // The side padding of 10 and the column gap of 12 are the same as in line, so the headings
        // keep the same insets as the text and amount below.
        return std::make_shared<Band>(std::make_shared<PdfPadding>(row, QMarginsF(10, 8, 10, 8)), kHeadBand);
    }

    PdfNodePtr line(int descriptionLines) const
    {
        QList<PdfNodePtr> words{text(r_.line.description, 12, Qt::black, false, descriptionLines)};
        // The notes keep up to four lines even when the description is cut down to one.
        if (!r_.line.notes.isEmpty())
            words << text(r_.line.notes, 10, kGrey, false, 4);
        auto row = std::make_shared<PdfRow>(
            QList<PdfRowItem>{{std::make_shared<PdfColumn>(words), 1},
                              {ltr(Fmt::money(r_.line.amount, r_.currency), 12), 0}},
            12, PdfRow::Cross::Top);
        return std::make_shared<PdfPadding>(row, QMarginsF(10, 10, 10, 10));
    }

    PdfNodePtr totals() const
    {
        // The total is printed even when it is 0. Paid and due get a row only when they are set,
        // so a paid amount of 0 is shown and an unknown one is not.
        QList<PdfNodePtr> rows{kv(tx(QStringLiteral("invoices.total")), Fmt::money(r_.total, r_.currency), true)};
        if (r_.paid)
            rows << kv(tx(QStringLiteral("invoices.paid")), Fmt::money(*r_.paid, r_.currency), false);
        if (r_.due)
            rows << kv(tx(QStringLiteral("invoices.due")), Fmt::money(*r_.due, r_.currency), true);
        // All rows share one column of fixed width, so their labels and amounts line up.
        return std::make_shared<AtEnd>(std::make_shared<PdfColumn>(rows), InvoicePdf::kTotalsWidth);
    }

    const InvoiceRecord& r_;
    const std::optional<QImage>& logo_;
};

} // namespace

std::shared_ptr<PdfDocument> InvoicePdf::laidOut(const InvoiceRecord& record, const std::optional<QImage>& logo)
{
    const PdfTheme theme = PdfText::theme();
    // Decided once and used for both measuring and the page, so the painted positions agree with
    // the measured ones. Only Arabic turns the page round.
    const Qt::LayoutDirection direction =
        Translation::instance().language() == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight;
    const PdfLayoutContext context{theme, direction};
    const Content content(record, logo);
    const PdfNodePtr thanks = content.thanks();
    // The line of thanks is measured first; what it leaves is the limit for everything above it.
    const double room = kContentHeight - thanks->layout(context, kContentWidth).height();

    // The most description lines that leave the totals and the thanks on the page: the page is
    // never carried over to a second one.
    PdfNodePtr top = content.top(kMostDescriptionLines);
    if (top->layout(context, kContentWidth).height() > room) {
        // A binary search for the largest count that fits, which works because more allowed lines
        // never make the page lower in height. The full 60 has just failed, so it starts at 59. If
        // 20 is the most that fits, it tries 30, 15, 22, 18, 20 and 21 and ends with the tree of
        // 20.
        int low = 1;
        int high = kMostDescriptionLines - 1;
        // The fallback when no tried count fits: one line of description, so there is a tree to
        // print in every case.
        PdfNodePtr best = content.top(low);
        while (low <= high) {
            const int mid = (low + high) / 2;
            PdfNodePtr tried = content.top(mid);
            if (tried->layout(context, kContentWidth).height() <= room) {
                best = tried;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        top = best;
    }

    auto doc = std::make_shared<PdfDocument>(theme);
    doc->setTitle(record.invoiceNo);
    PdfPage page;
    page.format = PdfPageFormat{kPageWidth, kPageHeight, QMarginsF(kMargin, kMargin, kMargin, kMargin)};
    page.direction = direction;
    // Gets the full content height, not `room`, since PageFill places the thanks inside it.
    page.content = std::make_shared<PageFill>(top, thanks, kContentHeight);
    doc->addPage(page);
    return doc;
}

// The record is taken by value so that it lives in the coroutine's frame; a reference could be
// gone by the time the logo arrives.
QCoro::Task<std::shared_ptr<PdfDocument>> InvoicePdf::document(InvoiceRecord record)
{
    const QUrl address = InvoiceLogo::address(record.store.logo);
    std::optional<QImage> logo;
    // Without an address nothing is fetched or waited for, and `logo` stays unset.
    if (!address.isEmpty()) {
        auto fetching = PdfImageLoader::fetchOnce(address);
        logo = co_await fetching;
    }
    co_return laidOut(record, logo);
}

// Moves its record on into document and turns the finished document into bytes once that has
// ended.
QCoro::Task<QByteArray> InvoicePdf::build(InvoiceRecord record)
{
    auto making = document(std::move(record));
    const std::shared_ptr<PdfDocument> doc = co_await making;
    co_return doc->toPdf();
}
