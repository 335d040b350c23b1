/*
 * Turns a customer row into finished strings once, then draws them on each repaint. prepare()
 * stores the CustomerTileLook in a QVariant, and paintTile() takes it out again and adds the hover
 * and pressed state. Boxes are computed as if the row ran left to right and mirrored by place()
 * when it does not, so the geometry is written once. The strings are translated while preparing,
 * so a change of language calls for preparing the rows again.
 */
#include "features/customers/list/customer_tile.h"

#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/customers/widgets/customer_avatar.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/views/user_avatar.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace {

constexpr int kPad = 12;
constexpr int kAvatar = 46;
constexpr int kAvatarGap = 12;
constexpr int kEndGap = 10;
constexpr int kPillHeight = 20;
constexpr int kPillGap = 6;
constexpr int kPillIcon = 12;
constexpr int kChevron = 18;
constexpr qreal kRadius = 18;

// `r` laid out from the start side of `area`, placed where it falls in `direction`.
QRectF place(const QRectF& area, const QRectF& r, Qt::LayoutDirection direction)
{
    if (direction == Qt::LeftToRight)
        return r;
    // Mirrors the box about the middle of the area: with an area from 12 to 312, a box from 12 to
    // 58 moves to 266 to 312.
    return QRectF(area.left() + area.right() - r.right(), r.top(), r.width(), r.height());
}

// Draws one line, centred vertically and elided to its box. `side` is named for a left-to-right
// row and swaps with `direction`, whereas `textDirection` only orders the characters; that is how
// a phone can stand at the right and still read left to right.
void paintText(QPainter& p, const QRectF& box, const QString& s, const QFont& font, const QColor& color,
               Qt::LayoutDirection direction, Qt::LayoutDirection textDirection, Qt::Alignment side)
{
    p.setFont(font);
    p.setPen(color);
    p.setLayoutDirection(textDirection);
    Qt::Alignment align = side;
    if (direction == Qt::RightToLeft)
        align = side == Qt::AlignLeft ? Qt::AlignRight : Qt::AlignLeft;
    // The side has been swapped by hand above; AlignAbsolute stops Qt from swapping it again for a
    // right-to-left text.
    p.drawText(box, align | Qt::AlignAbsolute | Qt::AlignVCenter,
               QFontMetricsF(font).elidedText(s, Qt::ElideRight, box.width()));
}

// A rounded pill of a 12-pixel icon and its text, both muted; its width.
// `x` and `limit` are measured from the start side of `area`.
qreal paintPill(QPainter& p, const QRectF& area, qreal x, qreal limit, qreal top, const TvIcon& icon,
                const QString& text, Qt::LayoutDirection dir)
{
    const QFont font = AppTextStyles::font(TextRole::tag, QFont::DemiBold);
    // The natural width is 32 pixels plus the text, so a text of 50 asks for 82; the space left
    // before `limit` caps it.
    const qreal w = std::min<qreal>(limit - x, 8 + kPillIcon + 4 + QFontMetricsF(font).horizontalAdvance(text) + 8);
    // With 24 pixels or less there is no useful room beside the icon: nothing is drawn and the
    // width is 0.
    if (w <= kPillIcon + 12)
        return 0;
    const QRectF pill = place(area, QRectF(x, top, w, kPillHeight), dir);
    p.setPen(QPen(AppColors::border.color(), 1));
    p.setBrush(AppColors::surface.color());
    p.drawRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), kPillHeight / 2.0, kPillHeight / 2.0);
    const QRectF iconBox = place(area, QRectF(x + 8, top, kPillIcon, kPillHeight), dir);
    icon.paint(p, iconBox, kPillIcon, AppColors::muted.color(), dir);
    const QRectF textBox = place(area, QRectF(x + 8 + kPillIcon + 4, top, w - kPillIcon - 20, kPillHeight), dir);
    paintText(p, textBox, text, font, AppColors::muted.color(), dir, dir, Qt::AlignLeft);
    return w;
}

} // namespace

CustomerTileLook CustomerTileLook::from(const Json& row)
{
    CustomerTileLook l;
    l.name = JsonRead::str(row, "c_name");
    l.initial = avatarInitial(l.name);
    l.phone = JsonRead::str(row, "c_phone");
    // The repair count must stay first, since paint() gives the pill at index 0 the wrench and
    // later ones the clock.
    l.pills << tx(QStringLiteral("customers.repairs_n"),
                  {{QStringLiteral("n"), QString::number(JsonRead::intv(row, "repairs_count"))}});
    if (!JsonRead::str(row, "last_visit").isEmpty())
        l.pills << Fmt::relative(row.is_object() && row.contains("last_visit") ? row["last_visit"] : Json(nullptr));
    // Zero and negative balances leave the text empty, which makes paint() draw the chevron.
    if (const double remaining = JsonRead::dbl(row, "remaining"); remaining > 0)
        l.remaining = Fmt::money(remaining);
    return l;
}

void CustomerTileLook::paint(QPainter& p, const QRect& rect, Qt::LayoutDirection dir, qreal hover, bool pressed) const
{
    // The view's painter goes on to other rows, so the pen, brush, font and text direction set
    // here are undone at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor hoverBorder = AppColors::primary.color();
    hoverBorder.setAlphaF(0.25f);
    p.setPen(QPen(mixColor(AppColors::border.color(), hoverBorder, hover), 1));
    p.setBrush(pressed ? AppColors::tint.color() : AppColors::card.color());
    p.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    const QRectF area = QRectF(rect).adjusted(kPad, kPad, -kPad, -kPad);
    const qreal mid = area.center().y();
    paintCustomerAvatar(p, place(area, QRectF(area.left(), mid - kAvatar / 2.0, kAvatar, kAvatar), dir), initial);

    // The end: what is owed over its label, read left to right, or the chevron.
    qreal endW = kChevron;
    if (!remaining.isEmpty()) {
        const QFont amountFont = AppTextStyles::font(TextRole::tileTitle, QFont::ExtraBold);
        const QFont labelFont = AppTextStyles::font(TextRole::badge);
        const QString label = tx(QStringLiteral("customers.debt"));
        // paintText() elides what exceeds its box, so the wider of the two texts sets the width:
        // an amount of 60 over a label of 45 gives 62.
        endW = std::max(QFontMetricsF(amountFont).horizontalAdvance(remaining),
                        QFontMetricsF(labelFont).horizontalAdvance(label))
               + 2;
        const QRectF labelBox = place(area, QRectF(area.right() - endW, mid - 19, endW, 16), dir);
        const QRectF amountBox = place(area, QRectF(area.right() - endW, mid - 2, endW, 22), dir);
        paintText(p, labelBox, label, labelFont, AppColors::muted.color(), dir, dir, Qt::AlignRight);
        paintText(p, amountBox, remaining, amountFont, AppColors::warning.color(), dir, Qt::LeftToRight,
                  Qt::AlignRight);
    } else {
        const QRectF chevron =
            place(area, QRectF(area.right() - kChevron, mid - kChevron / 2.0, kChevron, kChevron), dir);
        AppIcons::caretRight.paint(p, chevron, kChevron, AppColors::muted.color(), dir);
    }

    const qreal x = area.left() + kAvatar + kAvatarGap;
    // What is left for the texts between avatar and end. In a card 360 wide starting at 0 the area
    // runs from 12 to 348 and x is 70, so beside a chevron 348 - 18 - 10 - 70 = 250 remain. A very
    // narrow card gives 0, not a negative width.
    const qreal w = std::max<qreal>(0, area.right() - endW - kEndGap - x);
    // The name is ordered by its own script, but its side still follows the row's direction.
    paintText(p, place(area, QRectF(x, area.top() - 2, w, 20), dir), name,
              AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink.color(), dir,
              name.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, Qt::AlignLeft);
    paintText(p, place(area, QRectF(x, area.top() + 17, w, 16), dir), phone, AppTextStyles::font(TextRole::note),
              AppColors::muted.color(), dir, Qt::LeftToRight, Qt::AlignLeft);
    qreal pillX = x;
    // In a card 74 high starting at 0 the area ends at 62, so the pills run from 44 to 64, just
    // under the phone.
    const qreal pillTop = area.bottom() - kPillHeight + 2;
    // Pills share the width of the name and stop at its end. A first pill 82 wide puts the second
    // at x + 88.
    for (int i = 0; i < pills.size() && pillX < x + w; ++i) {
        const qreal used =
            paintPill(p, area, pillX, x + w, pillTop, i == 0 ? AppIcons::wrench : AppIcons::clock, pills.at(i), dir);
        pillX += used + kPillGap;
    }
    p.restore();
}

QVariant CustomerTileDelegate::prepare(const Json& row) const
{
    return QVariant::fromValue(CustomerTileLook::from(row));
}

void CustomerTileDelegate::paintTile(QPainter& p, const QStyleOptionViewItem& option, const QVariant& prepared,
                                     int row) const
{
    qreal hover = option.state.testFlag(QStyle::State_MouseOver) ? 1.0 : 0.0;
    // The view's own hover amount can lie between 0 and 1; under another widget the mouse-over
    // flag gives just the two ends.
    if (const auto* view = qobject_cast<const PagedItemsView*>(option.widget))
        hover = view->hoverAmount(row);
    prepared.value<CustomerTileLook>().paint(p, option.rect, option.direction, hover,
                                             option.state.testFlag(QStyle::State_Sunken));
}
