/*
 * Draws a repair card from strings prepared once per row, so painting does no JSON reading or
 * translating. RepairTileLook holds those strings and does the drawing; the list delegate and the
 * standalone RepairTile widget both use it and therefore look the same. All positions are worked
 * out left to right and mirrored by place() just before drawing, so layout code should never test
 * the direction itself. The texts are fixed when the look is made, so a language change needs a
 * new look.
 */
#include "features/repairs/list/repair_tile.h"
#include "features/repairs/repairs.h"

#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "core/utils/bidi.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/paint/data_text.h"
#include "ui/kit/views/status_chip.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace {

constexpr int kPad = 14;
constexpr int kLead = 46;
constexpr int kLeadGap = 12;
constexpr qreal kRadius = 18;

// `r` laid out from the start side of `area`, placed where it falls in `direction`.
QRectF place(const QRectF& area, const QRectF& r, Qt::LayoutDirection direction)
{
    if (direction == Qt::LeftToRight)
        return r;
    // Mirrors the box inside the area and keeps its size. In an area from 14 to 346, a box from 14
    // to 60 gets the left edge 14 + 346 - 60 = 300 and ends at 346.
    return QRectF(area.left() + area.right() - r.right(), r.top(), r.width(), r.height());
}

// One line in `font` and `color`; `own` is the text's direction, Auto for data.
void text(QPainter& p, const QRectF& box, const QString& s, const QFont& font, const QColor& color, Qt::Alignment align,
          Qt::LayoutDirection screen, Qt::LayoutDirection own = Qt::LayoutDirectionAuto)
{
    p.setFont(font);
    p.setPen(color);
    paintDataText(p, box, s, screen, align, own);
}

} // namespace

RepairTileLook RepairTileLook::from(const Json& json, bool serviceLabel)
{
    RepairTileLook l;
    l.row = RepairRow::from(json);
    const RepairRow& r = l.row;
    l.name = r.clientName;
    l.total = Fmt::money(r.total, r.currency);
    l.device = r.deviceTitle.isEmpty() ? QStringLiteral("—") : r.deviceTitle;
    // The service's wording is used only if the row has one and the caller allows it; otherwise
    // the status code picks a translated text, as in "status." plus the code.
    l.statusText = r.statusLabel && serviceLabel ? *r.statusLabel : tx(QStringLiteral("status.") + r.status);
    l.overdueText = tx(QStringLiteral("status.overdue"));
    l.due = Fmt::date(r.dueAt);
    // A zero or negative remainder leaves the string empty, and paint() then leaves out the last
    // line.
    if (r.remaining > 0)
        l.remaining =
            tx(QStringLiteral("repair.remaining")) + QStringLiteral(": ") + Fmt::money(r.remaining, r.currency);
    return l;
}

RepairTileLook::StatusLine RepairTileLook::statusLine(qreal left, qreal right, qreal top) const
{
    // On a narrow card the pieces would draw over each other and past the edge: the date goes
    // first, then the overdue mark, and the chip is cut to the line.
    StatusLine line;
    const QSize chip = StatusChip::sizeFor(statusText, true);
    const qreal h = chip.height();
    // Works in unmirrored coordinates. With a line from 72 to 346, a chip 90 wide ends at 162 and
    // the next piece may start at 168.
    line.chip = QRectF(left, top, std::min<qreal>(chip.width(), right - left), h);
    qreal after = line.chip.right() + 6;
    if (row.overdue) {
        // The 16 is room for the pill's ends, 8 on each side of the text. If the mark does not
        // fit, its rectangle stays null and paint() skips it.
        const qreal ow =
            QFontMetricsF(AppTextStyles::font(TextRole::tag, QFont::Bold)).horizontalAdvance(overdueText) + 16;
        if (after + ow <= right) {
            line.overdue = QRectF(after, top, ow, h);
            after = line.overdue.right() + 6;
        }
    }
    const qreal dueW = QFontMetricsF(AppTextStyles::font(TextRole::note)).horizontalAdvance(due) + 2;
    // The 18 covers a 14 wide icon and a gap of 4. If the overdue mark ends at 244, `after` is
    // 250: a date 72 wide needs to start its icon at 346 - 72 - 18 = 256 and fits, while one 82
    // wide would start at 246 and is left out.
    if (!due.isEmpty() && right - dueW - 18 >= after) {
        line.due = QRectF(right - dueW, top, dueW, h);
        line.dueIcon = QRectF(line.due.left() - 18, top, 14, h);
    }
    return line;
}

void RepairTileLook::paint(QPainter& p, const QRect& rect, Qt::LayoutDirection dir, bool hovered, bool pressed) const
{
    // A view paints many rows with one painter, so the pen, brush, font and hints set here must be
    // undone by the restore at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts the 1 px border on whole pixels and keeps it inside the tile.
    const QRectF card = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hovered ? withOpacity(AppColors::primary.color(), 0.25) : AppColors::border.color(), 1));
    p.setBrush(pressed ? AppColors::tint.color() : AppColors::card.color());
    p.drawRoundedRect(card, kRadius, kRadius);

    const QColor status = AppColors::status(row.status).color();
    const QRectF area = QRectF(rect).adjusted(kPad, kPad, -kPad, -kPad);
    const QRectF lead(area.left(), area.top(), kLead, kLead);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(status, 0.10));
    p.drawRoundedRect(place(area, lead, dir), 14, 14);
    AppIcons::deviceMobile.paint(p, place(area, lead, dir), 22, status, dir);

    // The text column starts 14 + 46 + 12 = 72 from the card's edge; each line below shares this
    // start.
    const qreal x = area.left() + kLead + kLeadGap;
    const qreal w = area.right() - x;
    const QFont nameFont = AppTextStyles::font(TextRole::titleSmall, QFont::Bold);
    const QFont totalFont = AppTextStyles::font(TextRole::titleSmall, QFont::ExtraBold);
    const QFont small = AppTextStyles::font(TextRole::note);
    const QFont tagFont = AppTextStyles::font(TextRole::tag, QFont::Bold);

    // Line 1: the customer, and the total at the end (amounts read left to right).
    const qreal totalW = QFontMetricsF(totalFont).horizontalAdvance(this->total) + 2;
    qreal y = area.top();
    const QRectF totalBox(area.right() - totalW, y, totalW, 22);
    text(p, place(area, totalBox, dir), this->total, totalFont, AppColors::ink.color(), Qt::AlignLeading, dir,
         Qt::LeftToRight);
    text(p, place(area, QRectF(x, y, std::max<qreal>(0, w - totalW - 8), 22), dir), name, nameFont,
         AppColors::ink.color(), Qt::AlignLeading, dir);
    // For a card at top 0 the lines start at 14, then 38 for the device and 64 for the status.
    // These steps and the line heights must change together.
    y += 24;
    text(p, place(area, QRectF(x, y, w, 18), dir), device, small, AppColors::muted.color(), Qt::AlignLeading, dir);
    y += 26;

    // Line 3: the status chip, the overdue mark, and the due date at the end.
    const StatusLine line = statusLine(x, area.right(), y);
    StatusChip::paint(p, place(area, line.chip, dir), row.status, statusText, true, dir);
    if (!line.overdue.isNull()) {
        const QColor od = AppColors::status(QStringLiteral("overdue")).color();
        const QRectF pill = place(area, line.overdue, dir);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(od, 0.10));
        p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        text(p, pill, overdueText, tagFont, od, Qt::AlignHCenter, dir, dir);
    }
    if (!line.due.isNull()) {
        text(p, place(area, line.due, dir), due, small, AppColors::muted.color(), Qt::AlignLeading, dir, dir);
        AppIcons::calendarBlank.paint(p, place(area, line.dueIcon, dir), 13, AppColors::muted.color(), dir);
    }
    const QSize chip = StatusChip::sizeFor(statusText, true);
    // The step uses the chip's own height, so a taller chip pushes the remaining amount down: a
    // height of 24 puts it at 64 + 24 + 6 = 94.
    y += chip.height() + 6;

    if (!remaining.isEmpty())
        text(p, place(area, QRectF(x, y, w, 18), dir), remaining, AppTextStyles::font(TextRole::note, QFont::Bold),
             AppColors::warning.color(), Qt::AlignLeading, dir, dir);
    p.restore();
}

RepairTileDelegate::RepairTileDelegate(std::function<bool()> serviceLabels, QObject* parent)
    : PagedItemDelegate(parent), serviceLabels_(std::move(serviceLabels))
{}

QVariant RepairTileDelegate::prepare(const Json& row) const
{
    // No callback means the service's labels are allowed; the test comes first because calling an
    // empty std::function throws. The answer is baked into the prepared look, so rows must be
    // prepared again for a changed answer to show.
    return QVariant::fromValue(RepairTileLook::from(row, !serviceLabels_ || serviceLabels_()));
}

void RepairTileDelegate::paintTile(QPainter& p, const QStyleOptionViewItem& option, const QVariant& prepared, int) const
{
    prepared.value<RepairTileLook>().paint(p, option.rect, option.direction,
                                           option.state.testFlag(QStyle::State_MouseOver),
                                           option.state.testFlag(QStyle::State_Sunken));
}

// Keeps the raw row beside the look, because the look must be made again from it after a language
// change.
RepairTile::RepairTile(const Json& row, std::function<void()> onTap, std::function<void()> onLongPress, QWidget* parent)
    : QWidget(parent), row_(row), look_(RepairTileLook::from(row)), activation_(new Activation(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    activation_->setOnTap(std::move(onTap));
    if (onLongPress)
        activation_->setOnLongPress(std::move(onLongPress));
    // paintEvent reads the pressed state from the activation, so both ends of a press must ask for
    // a repaint.
    connect(activation_, &Activation::pressStarted, this, [this] { update(); });
    connect(activation_, &Activation::pressEnded, this, [this] { update(); });
    onLanguageChange(this, [this] {
        // The service worded the status in the language the row was asked in.
        look_ = RepairTileLook::from(row_, false);
        update();
    });
}

QSize RepairTile::sizeHint() const
{
    // The height is the delegate's, so a standalone tile matches a list row; the width is only a
    // wish, as the size policy lets it grow.
    return QSize(360, RepairTileDelegate::kHeight);
}

void RepairTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    look_.paint(p, rect(), layoutDirection(), hovered_, activation_->isPressed());
}

void RepairTile::enterEvent(QEnterEvent* event)
{
    // Hover is tracked by hand here, whereas the delegate gets it from the view's option state.
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void RepairTile::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

QWidget* repairTile(const Json& row, std::function<void()> onTap, std::function<void()> onLongPress)
{
    // The tile has no parent yet; the caller has to put it in a layout or delete it.
    return new RepairTile(row, std::move(onTap), std::move(onLongPress));
}
