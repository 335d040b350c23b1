/*
 * Turns an expense's JSON into ready texts once and paints the card from them as often as needed.
 * `ExpenseTileDelegate::prepare` builds an `ExpenseTileLook` and wraps it in a QVariant;
 * `paintTile` takes it out again and adds the hover and press state. All boxes are worked out as
 * if the page read left to right, then `place` mirrors them when it does not. The prepared texts
 * carry the language and date format of the moment they were built, so a change of language calls
 * for preparing them again.
 */
#include "features/expenses/list/expense_tile.h"

#include "core/format/fmt.h"
#include "features/expenses/model/expense_categories.h"
#include "features/expenses/widgets/expense_look.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QStyleOptionViewItem>

namespace {

constexpr int kPad = 12;
constexpr int kLead = 44;
constexpr int kLeadGap = 12;
constexpr int kIconSize = 21;
constexpr int kAmountGap = 10;
constexpr qreal kRadius = 18;

// A data text inside a line of the interface keeps its own direction.
QString isolated(const QString& text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

// `r` laid out from the start side of `area`, placed where it falls in `direction`.
QRectF place(const QRectF& area, const QRectF& r, Qt::LayoutDirection direction)
{
    if (direction == Qt::LeftToRight)
        return r;
    // Mirrors within the area and keeps the size. For an area from 12 to 312, a 44 wide box at 12
    // ends at 56 and moves to 12 + 312 - 56 = 268, so it now ends at 312.
    return QRectF(area.left() + area.right() - r.right(), r.top(), r.width(), r.height());
}

// One line of text at the start side of `box` (in the page's `direction`), itself read in
// `textDirection` and cut at its own end.
void paintLine(QPainter& p, const QRectF& box, const QString& s, const QFont& font, const QColor& color,
               Qt::LayoutDirection direction, Qt::LayoutDirection textDirection)
{
    p.setFont(font);
    p.setPen(color);
    // The painter's direction governs how the text is read, while `start` below governs which side
    // it sits on; the two differ for, say, an English title on a right-to-left page.
    p.setLayoutDirection(textDirection);
    const Qt::Alignment start = direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    // Without `AlignAbsolute` Qt would swap left and right whenever the painter's direction is
    // right to left, and a right-aligned line would land on the wrong side.
    p.drawText(box, start | Qt::AlignAbsolute | Qt::AlignVCenter,
               QFontMetricsF(font).elidedText(s, Qt::ElideRight, box.width()));
}

} // namespace

ExpenseTileLook ExpenseTileLook::from(const Json& json)
{
    ExpenseTileLook l;
    l.row = ExpenseRow::from(json);
    const ExpenseRow& r = l.row;
    // The category and the date are always present, the name and the notes only when filled, so no
    // separator is left dangling: an expense without either reads "category · date".
    QStringList parts{ExpenseCategories::label(r.category)};
    if (!r.employeeName.isEmpty())
        parts << isolated(r.employeeName);
    parts << Fmt::date(r.created);
    if (!r.notes.isEmpty())
        parts << isolated(r.notes);
    l.line = parts.join(QStringLiteral(" · "));
    l.amount = Fmt::money(r.amount, r.currency);
    return l;
}

void ExpenseTileLook::paint(QPainter& p, const QRect& rect, Qt::LayoutDirection dir, qreal hover, bool pressed) const
{
    // The list's painter is shared by the rows, so pen, brush, font and layout direction are put
    // back by the `restore` at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor hoverBorder = AppColors::primary.color();
    hoverBorder.setAlphaF(0.25f);
    p.setPen(QPen(mixColor(AppColors::border.color(), hoverBorder, hover), 1));
    p.setBrush(pressed ? AppColors::tint.color() : AppColors::card.color());
    // A one pixel pen is centred on its path; pulling the edge in by half a pixel keeps the whole
    // border inside the card and crisp.
    p.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    const QRectF area = QRectF(rect).adjusted(kPad, kPad, -kPad, -kPad);
    const QColor color = expenseColor(row.category).color();
    const QRectF lead = place(area, QRectF(area.left(), area.center().y() - kLead / 2.0, kLead, kLead), dir);
    QColor fill = color;
    fill.setAlphaF(0.10f);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(lead, 13, 13);
    // A category's icon has no direction of its own: it never mirrors.
    expenseIcon(row.category).paint(p, lead, kIconSize, color, Qt::LeftToRight);

    // The amount at the end side, read left to right.
    const QFont amountFont = AppTextStyles::font(TextRole::titleSmall, QFont::Bold);
    // The amount is measured first and never elided; the title and the muted line share what it
    // leaves.
    const qreal amountW = QFontMetricsF(amountFont).horizontalAdvance(amount) + 2;
    const QRectF amountBox = place(area, QRectF(area.right() - amountW, area.top(), amountW, area.height()), dir);
    p.setFont(amountFont);
    p.setPen(AppColors::danger.color());
    p.setLayoutDirection(Qt::LeftToRight);
    p.drawText(amountBox, Qt::AlignCenter, amount);

    const qreal x = area.left() + kLead + kLeadGap;
    // For a card 400 wide at 0 the area runs from 12 to 388 and `x` is 68; an `amountW` of 82
    // leaves 388 - 82 - 10 - 68 = 228. On a very narrow card the result would turn negative, so it
    // stops at zero.
    const qreal w = std::max<qreal>(0, area.right() - amountW - kAmountGap - x);
    const qreal mid = area.center().y();
    const QString& title = row.title;
    // The title follows its own script, the muted line below it the page's direction. The title's
    // box ends at `mid + 1`, exactly where the second one begins.
    paintLine(p, place(area, QRectF(x, mid - 21, w, 22), dir), title,
              AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink.color(), dir,
              title.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    paintLine(p, place(area, QRectF(x, mid + 1, w, 20), dir), this->line, AppTextStyles::font(TextRole::note),
              AppColors::muted.color(), dir, dir);
    p.restore();
}

QVariant ExpenseTileDelegate::prepare(const Json& row) const
{
    return QVariant::fromValue(ExpenseTileLook::from(row));
}

void ExpenseTileDelegate::paintTile(QPainter& p, const QStyleOptionViewItem& option, const QVariant& prepared,
                                    int row) const
{
    qreal hover = option.state.testFlag(QStyle::State_MouseOver) ? 1.0 : 0.0;
    // A `PagedItemsView` supplies a gradual hover amount for the row; in another view the plain
    // mouse-over flag gives 0 or 1.
    if (const auto* view = qobject_cast<const PagedItemsView*>(option.widget))
        hover = view->hoverAmount(row);
    prepared.value<ExpenseTileLook>().paint(p, option.rect, option.direction, hover,
                                            option.state.testFlag(QStyle::State_Sunken));
}
