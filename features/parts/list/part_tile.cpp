/*
 * Turns one stock row's JSON into finished texts, a status and a ring share, then lays out, paints
 * and hit-tests the tile from them. PartTileDelegate::prepare() reads the JSON, the rights and the
 * translations through PartTileLook::from(); paintTile() and partAt() later work from that
 * prepared value without going back to the JSON. Painting and hit-testing both take the button
 * boxes from partRect(), so a button reacts exactly where it is drawn. Horizontal positions are
 * worked out left to right and pass through placeInRow() with the layout direction before use.
 */
#include "features/parts/list/part_tile.h"

#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "features/parts/widgets/row_paint.h"
#include "ui/kit/paint/data_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace {

constexpr int kPad = 14;
constexpr int kRing = 50;
constexpr int kRingStroke = 4;
constexpr int kGap = 12;
constexpr int kButton = 34;
constexpr int kButtonGap = 6;
constexpr qreal kRadius = 18;

// The content area that paint() and partRect() both start from: a 300 by 92 tile leaves 272 by 64.
QRectF inner(const QRectF& rect)
{
    return rect.adjusted(kPad, kPad, -kPad, -kPad);
}

} // namespace

// Full at three times the alert level: 6 in stock with a level of 5 gives 6 / 15 = 0.4. A negative
// count clamps to 0, and a level of 0 or less gives a full ring and avoids the division by zero.
qreal PartTileLook::ringOf(qint64 quantity, qint64 threshold)
{
    if (threshold <= 0)
        return 1;
    return std::clamp(qreal(quantity) / qreal(3 * threshold), qreal(0), qreal(1));
}

PartTileLook PartTileLook::from(const Json& row, bool editable, const QString& currency)
{
    PartTileLook l;
    l.part = PartRecord::from(row);
    const PartRecord& p = l.part;
    l.editable = editable;
    // Zero alone is out of stock: a negative count still shows by its low-stock flag.
    l.status = p.quantity == 0 ? Status::out : p.lowStock ? Status::low : Status::ok;
    l.ring = ringOf(p.quantity, p.lowStockThreshold);
    l.quantity = QString::number(p.quantity);
    // Parts that do not apply are left out before joining, so no stray separator appears: a used
    // part without a price shows its condition and category only.
    QStringList bits;
    if (p.used)
        bits << tx(QStringLiteral("prod.cond_used"));
    if (!p.category.isEmpty())
        bits << p.category;
    if (p.unitPrice > 0)
        bits << Fmt::money(p.unitPrice, currency);
    l.subtitle = bits.join(QStringLiteral(" · "));
    // Follows the low-stock flag, not the status: a part at zero without the flag has the
    // out-of-stock colour but no line.
    if (p.lowStock)
        l.lowLine = p.quantity != 0 ? tx(QStringLiteral("parts.low_at"),
                                         {{QStringLiteral("n"), QString::number(p.lowStockThreshold)}})
                                    : tx(QStringLiteral("parts.out"));
    l.publicTip = tx(QStringLiteral("prod.tab_public"));
    return l;
}

QColor PartTileLook::statusColor() const
{
    switch (status) {
    case Status::out:
        return AppColors::danger.color();
    case Status::low:
        return AppColors::warning.color();
    case Status::ok:
        break;
    }
    return AppColors::success.color();
}

// With a 300 wide card at x 0 the content ends at 286, so the menu spans 252 to 286, plus 212 to
// 246 and minus 172 to 206, each centred vertically.
QRectF PartTileLook::partRect(Part which, const QRectF& rect, Qt::LayoutDirection direction) const
{
    if (!editable || which == Part::row)
        return {};
    const QRectF area = inner(rect);
    // From the end side: the menu, then plus, then minus.
    const int fromEnd = which == Part::menu ? 0 : which == Part::plus ? 1 : 2;
    const qreal right = area.right() - fromEnd * (kButton + kButtonGap);
    const QRectF box(right - kButton, area.center().y() - kButton / 2.0, kButton, kButton);
    return placeInRow(area, box, direction);
}

// The gaps between the buttons count as the row itself. Without edit rights each button's box is
// empty and contains no point, so the answer is the row everywhere.
PartTileLook::Part PartTileLook::partAt(const QRectF& rect, Qt::LayoutDirection direction, const QPointF& point) const
{
    for (Part which : {Part::minus, Part::plus, Part::menu}) {
        if (partRect(which, rect, direction).contains(point))
            return which;
    }
    return Part::row;
}

void PartTileLook::paint(QPainter& p, const QRect& rect, Qt::LayoutDirection dir, qreal hover, bool pressed,
                         qreal ringShare) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the 1 px border stays inside the tile and on the pixel grid.
    const QRectF card = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(mixColor(AppColors::border.color(), withOpacity(AppColors::primary.color(), 0.25), hover), 1));
    p.setBrush(pressed ? AppColors::tint.color() : mixColor(AppColors::card.color(), AppColors::tint.color(), hover));
    p.drawRoundedRect(card, kRadius, kRadius);

    const QColor color = statusColor();
    const QRectF area = inner(QRectF(rect));
    const QRectF ringBox = placeInRow(area, QRectF(area.left(), area.center().y() - kRing / 2.0, kRing, kRing), dir);
    // The pen straddles its path, so the path runs half a stroke inside the box and the ring's
    // outer edge meets it.
    const QRectF ringLine =
        ringBox.adjusted(kRingStroke / 2.0, kRingStroke / 2.0, -kRingStroke / 2.0, -kRingStroke / 2.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withOpacity(color, 0.15), kRingStroke));
    p.drawEllipse(ringLine);
    // Qt takes arc angles in sixteenths of a degree, a negative span running clockwise: a ring of
    // 0.4 at half share spans 0.2 * 5760 = 1152, or 72 degrees.
    if (ring * ringShare > 0) {
        p.setPen(QPen(color, kRingStroke, Qt::SolidLine, Qt::RoundCap));
        // From the top, clockwise.
        p.drawArc(ringLine, 90 * 16, -int(std::lround(ring * ringShare * 360 * 16)));
    }
    p.setFont(AppTextStyles::font(TextRole::titleSmall, QFont::ExtraBold));
    p.setPen(color);
    paintDataText(p, ringBox.adjusted(4, 0, -4, 0), quantity, dir, Qt::AlignHCenter | Qt::AlignVCenter,
                  Qt::LeftToRight);

    const int buttons = editable ? 3 : 0;
    const qreal x = area.left() + kRing + kGap;
    // Each button reserves its gap too, so on the 300 wide card the text runs from 76 to 166, 6
    // short of minus; without buttons it runs to 286.
    const qreal end = area.right() - buttons * (kButton + kButtonGap);
    const qreal w = std::max<qreal>(0, end - x);
    const QFont titleFont = AppTextStyles::font(TextRole::titleSmall, QFont::Bold);
    const QFont small = AppTextStyles::font(TextRole::note);
    const int lines = 1 + (subtitle.isEmpty() ? 0 : 1) + (lowLine.isEmpty() ? 0 : 1);
    // Centres the block of lines: 22 for the name and 19 for each further one. Three lines make
    // 60, so they start 30 above the middle.
    qreal y = area.center().y() - (22 + (lines - 1) * 19) / 2.0;

    const qreal iconW = part.showPublic ? 20 : 0;
    p.setFont(titleFont);
    p.setPen(AppColors::ink.color());
    const QRectF titleBox = placeInRow(area, QRectF(x, y, std::max<qreal>(0, w - iconW), 22), dir);
    paintDataText(p, titleBox, part.name, dir, Qt::AlignLeading);
    if (part.showPublic) {
        // The icon follows the name's measured width, but no further than the title box, which was
        // narrowed by 20 for the icon's 4 gap and 16 width.
        const qreal used = std::min(QFontMetricsF(titleFont).horizontalAdvance(part.name), titleBox.width());
        const QRectF icon(x + used + 4, y + 3, 16, 16);
        AppIcons::storefront.paint(p, placeInRow(area, icon, dir), 14, AppColors::primary.color(), dir);
    }
    y += 24;
    if (!subtitle.isEmpty()) {
        p.setFont(small);
        p.setPen(AppColors::muted.color());
        paintDataText(p, placeInRow(area, QRectF(x, y, w, 18), dir), subtitle, dir, Qt::AlignLeading, dir);
        y += 19;
    }
    if (!lowLine.isEmpty()) {
        p.setFont(AppTextStyles::font(TextRole::note, QFont::Bold));
        p.setPen(color);
        paintDataText(p, placeInRow(area, QRectF(x, y, w, 18), dir), lowLine, dir, Qt::AlignLeading, dir);
    }

    if (editable) {
        // A button that is off is only painted paler. partAt() still reports it, so whoever
        // handles the tap has to check canTakeOut() again.
        const auto button = [&](Part which, TvIcon icon, const QColor& tint, bool on) {
            const QRectF box = partRect(which, QRectF(rect), dir);
            const QColor c = on ? tint : withOpacity(tint, 0.35);
            p.setPen(Qt::NoPen);
            p.setBrush(withOpacity(tint, on ? 0.08 : 0.04));
            p.drawRoundedRect(box, 10, 10);
            icon.paint(p, box, 18, c, dir);
        };
        button(Part::minus, AppIcons::minusBold, AppColors::danger.color(), canTakeOut());
        button(Part::plus, AppIcons::plusBold, AppColors::success.color(), true);
        button(Part::menu, AppIcons::dotsThreeVertical, AppColors::muted.color(), true);
    }
    p.restore();
}

PartTileDelegate::PartTileDelegate(std::function<bool()> editable, std::function<QString()> currency, QObject* parent)
    : PagedItemDelegate(parent), editable_(std::move(editable)), currency_(std::move(currency))
{}

// Rights, currency and translated texts are fixed here, so a change in one of them shows only once
// the row is prepared again. A missing callback means not editable, or no currency.
QVariant PartTileDelegate::prepare(const Json& row) const
{
    return QVariant::fromValue(PartTileLook::from(row, editable_ && editable_(), currency_ ? currency_() : QString()));
}

// The ring share is passed at paint time rather than prepared, so the fill can animate without
// preparing rows again.
void PartTileDelegate::paintTile(QPainter& p, const QStyleOptionViewItem& option, const QVariant& prepared,
                                 int row) const
{
    const qreal hover = rowHover(option, row);
    prepared.value<PartTileLook>().paint(p, option.rect, option.direction, hover,
                                         option.state.testFlag(QStyle::State_Sunken), ringFill_);
}

int PartTileDelegate::partAt(const QStyleOptionViewItem& option, const QVariant& prepared, const QPoint& point) const
{
    const PartTileLook look = prepared.value<PartTileLook>();
    return look.partAt(QRectF(option.rect), option.direction, QPointF(point));
}
