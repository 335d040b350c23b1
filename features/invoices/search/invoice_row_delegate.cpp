/*
 * Turns a search result into an InvoiceRow and paints it as a card. prepare reads the JSON and
 * wraps the record in a QVariant; paintTile unwraps it, so painting never touches JSON. The
 * geometry is worked out as if the page ran left to right, and place mirrors each box just before
 * it is drawn. The amount is measured first, and the label gets the width left between it and the
 * icon.
 */
#include "features/invoices/search/invoice_row_delegate.h"

#include "features/invoices/model/invoice_record.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTextOption>

// QVariant can carry an InvoiceRow only once its type is declared; this has to stand at global
// scope and ahead of the fromValue and value calls below.
Q_DECLARE_METATYPE(InvoiceRow)

namespace {

constexpr int kPad = 16;
constexpr int kLead = 42;
constexpr int kGap = 12;
constexpr qreal kRadius = 18;

// `r` laid out from the start side of `area`, placed where it falls in `direction`.
QRectF place(const QRectF& area, const QRectF& r, Qt::LayoutDirection direction)
{
    if (direction == Qt::LeftToRight)
        return r;
    // Mirrors the box inside the area. With an area from 16 to 316, a box from 16 to 58 moves to
    // 16 + 316 - 58 = 274 and ends at 316.
    return QRectF(area.left() + area.right() - r.right(), r.top(), r.width(), r.height());
}

// A data text in its own direction, at the start side of the page's `direction`.
void drawData(QPainter& p, const QRectF& box, const QString& line, Qt::LayoutDirection direction)
{
    // AlignAbsolute pins the side to the page: without it, a right-to-left line on a left-to-right
    // page would jump to the other edge.
    QTextOption option(Qt::AlignVCenter
                       | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    option.setTextDirection(line.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    p.drawText(box, line, option);
}

} // namespace

QVariant InvoiceRowDelegate::prepare(const Json& row) const
{
    return QVariant::fromValue(InvoiceRow::from(row));
}

void InvoiceRowDelegate::paintTile(QPainter& p, const QStyleOptionViewItem& option, const QVariant& prepared,
                                   int row) const
{
    const InvoiceRow r = prepared.value<InvoiceRow>();
    const Qt::LayoutDirection dir = option.direction;
    qreal hover = option.state.testFlag(QStyle::State_MouseOver) ? 1.0 : 0.0;
    // The style state knows only on and off; a PagedItemsView supplies its own hover amount for
    // this row, which replaces it.
    if (const auto* view = qobject_cast<const PagedItemsView*>(option.widget))
        hover = view->hoverAmount(row);
    // Pen, brush, font and render hint changed below are undone by the restore at the end, so they
    // do not leak into what this painter draws next.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor hoverBorder = AppColors::primary.color();
    hoverBorder.setAlphaF(0.25f);
    p.setPen(QPen(mixColor(AppColors::border.color(), hoverBorder, hover), 1));
    // A press wins over hover and shows the full tint; hover alone goes at most halfway to it, so
    // the two stay distinct.
    p.setBrush(option.state.testFlag(QStyle::State_Sunken)
                   ? AppColors::tint.color()
                   : mixColor(AppColors::card.color(), AppColors::tint.color(), hover * 0.5));
    p.drawRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    const QRectF area = QRectF(option.rect).adjusted(kPad, 0, -kPad, 0);
    const QRectF lead(area.left(), area.center().y() - kLead / 2.0, kLead, kLead);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::tint.color());
    p.drawRoundedRect(place(area, lead, dir), 12, 12);
    AppIcons::fileText.paint(p, place(area, lead, dir), 20, AppColors::primary.color(), Qt::LeftToRight);

    const QFont amountFont = AppTextStyles::font(TextRole::titleSmall, QFont::ExtraBold);
    const QString amount = r.amount();
    // The 2 px of slack keep rounding from eliding an amount that fits. The cap leaves room for
    // the label: in an area 300 wide, an amount needing 150 gets 120 and is elided.
    const qreal amountWidth =
        std::min<qreal>(QFontMetricsF(amountFont).horizontalAdvance(amount) + 2, area.width() * 0.4);
    const QRectF amountBox(area.right() - amountWidth, area.top(), amountWidth, area.height());
    p.setFont(amountFont);
    p.setPen(AppColors::ink.color());
    // The text runs left to right in either layout, while the alignment hugs the card's outer
    // edge, which is the left one on a right-to-left page.
    QTextOption ltr(Qt::AlignVCenter | (dir == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute);
    ltr.setTextDirection(Qt::LeftToRight);
    ltr.setWrapMode(QTextOption::NoWrap);
    p.drawText(place(area, amountBox, dir),
               QFontMetricsF(amountFont).elidedText(amount, Qt::ElideRight, amountWidth), ltr);

    const qreal x = area.left() + kLead + kGap;
    // With an area 300 wide and an amount box of 80, the label gets 220 - 10 - 54 = 156. The floor
    // of 0 keeps a very narrow card from giving a negative width.
    const qreal width = std::max<qreal>(0, amountBox.left() - 10 - x);
    const QFont labelFont = AppTextStyles::font(TextRole::tileTitle, QFont::Bold);
    const QFontMetricsF metrics(labelFont);
    const QStringList lines = wrapTextLines(r.label, labelFont, int(width), 2);
    const qreal lineHeight = metrics.height();
    qreal y = area.center().y() - lineHeight * lines.size() / 2.0;
    p.setFont(labelFont);
    p.setPen(AppColors::ink.color());
    for (const QString& line : lines) {
        drawData(p, place(area, QRectF(x, y, width, lineHeight), dir), line, dir);
        y += lineHeight;
    }
    p.restore();
}
