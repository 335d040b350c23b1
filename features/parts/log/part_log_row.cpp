/*
 * Turns a movement's map into ready text once, then paints the card from that text as often as
 * needed. The delegate's prepare() does the reading, translating and formatting, and paintTile()
 * only unpacks the stored look and adds the hover and pressed state. Anything that changes the
 * texts, such as the language, therefore needs a new prepare().
 */
#include "features/parts/log/part_log_row.h"

#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "core/utils/bidi.h"
#include "core/utils/json_read.h"
#include "core/utils/shown_text.h"
#include "features/parts/widgets/row_paint.h"
#include "ui/kit/paint/data_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"

#include <QPainter>
#include <QStyleOptionViewItem>

namespace {

constexpr int kPad = 14;
constexpr int kBadge = 44;
constexpr int kGap = 12;

} // namespace

PartLogRowLook PartLogRowLook::from(const Json& row)
{
    PartLogRowLook l;
    l.change = JsonRead::intv(row, "change_qty");
    // Only a rise needs its sign added, since the number brings its own minus: 5 gives "+5", -3
    // gives "-3" and 0 gives "0".
    l.badge = (l.change > 0 ? QStringLiteral("+") : QString()) + QString::number(l.change);
    // A blank reason counts as an adjustment, so the translation key never ends at the bare
    // prefix.
    QString code = JsonRead::str(row, "reason").trimmed();
    if (code.isEmpty())
        code = QStringLiteral("adjustment");
    l.reason = tx(QStringLiteral("parts.reason_") + code);
    l.note = ShownText::line(JsonRead::str(row, "note"));
    l.repairId = JsonRead::intv(row, "repair_id");
    QStringList bits{Fmt::dateTime(JsonRead::str(row, "log_created")), isolated(JsonRead::str(row, "u_name"))};
    QString meta = bits.join(QStringLiteral(" · "));
    if (l.repairId >= 1)
        meta += QStringLiteral(" · #") + ltrRun(QString::number(l.repairId));
    l.meta = meta;
    return l;
}

QColor PartLogRowLook::color() const
{
    // Zero takes the danger colour along with the negatives.
    return change > 0 ? AppColors::success.color() : AppColors::danger.color();
}

void PartLogRowLook::paint(QPainter& p, const QRect& rect, Qt::LayoutDirection dir, qreal hover, bool pressed) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    // A movement without a repair ignores hover and press, so it doesn't look clickable.
    const qreal shown = opensRepair() ? hover : 0;
    p.setPen(QPen(mixColor(AppColors::border.color(), withOpacity(AppColors::primary.color(), 0.25), shown), 1));
    p.setBrush(pressed && opensRepair() ? AppColors::tint.color()
                                        : mixColor(AppColors::card.color(), AppColors::tint.color(), shown));
    p.drawRoundedRect(card, 16, 16);

    const QRectF area = QRectF(rect).adjusted(kPad, kPad, -kPad, -kPad);
    const QColor tint = color();
    const QRectF badgeBox =
        placeInRow(area, QRectF(area.left(), area.center().y() - kBadge / 2.0, kBadge, kBadge), dir);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(tint, 0.10));
    p.drawRoundedRect(badgeBox, 12, 12);
    p.setFont(AppTextStyles::font(TextRole::titleSmall, QFont::Bold));
    p.setPen(tint);
    paintDataText(p, badgeBox.adjusted(2, 0, -2, 0), badge, dir, Qt::AlignHCenter | Qt::AlignVCenter, Qt::LeftToRight);

    // Positions are worked out from the left edge, and each box then goes through placeInRow with
    // the direction.
    const qreal x = area.left() + kBadge + kGap;
    const qreal w = std::max<qreal>(0, area.right() - x);
    const int lines = note.isEmpty() ? 2 : 3;
    // Centres the text block at about 19 pixels a line. In a rect 84 high from 0 the centre is 42:
    // with a note the block starts at 42 - 28.5 = 13.5, without one at 42 - 19 = 23.
    qreal y = area.center().y() - (lines * 19) / 2.0;
    p.setFont(AppTextStyles::font(TextRole::titleSmall, QFont::Bold));
    p.setPen(AppColors::ink.color());
    paintDataText(p, placeInRow(area, QRectF(x, y, w, 20), dir), reason, dir, Qt::AlignLeading, dir);
    y += 20;
    if (!note.isEmpty()) {
        p.setFont(AppTextStyles::font(TextRole::note));
        paintDataText(p, placeInRow(area, QRectF(x, y, w, 18), dir), note, dir, Qt::AlignLeading);
        // With a note, the last line starts 39 below the first, at 52.5 in the 84 pixel case;
        // without one it moves up to 43.
        y += 19;
    }
    p.setFont(AppTextStyles::font(TextRole::note));
    p.setPen(AppColors::muted.color());
    paintDataText(p, placeInRow(area, QRectF(x, y, w, 18), dir), meta, dir, Qt::AlignLeading, dir);
    p.restore();
}

QVariant PartLogRowDelegate::prepare(const Json& row) const
{
    return QVariant::fromValue(PartLogRowLook::from(row));
}

void PartLogRowDelegate::paintTile(QPainter& p, const QStyleOptionViewItem& option, const QVariant& prepared,
                                   int row) const
{
    const qreal hover = rowHover(option, row);
    prepared.value<PartLogRowLook>().paint(p, option.rect, option.direction, hover,
                                           option.state.testFlag(QStyle::State_Sunken));
}
