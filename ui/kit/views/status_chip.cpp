/*
 * Draws a status pill in two ways: as a live widget whose colour and padding glide to new values,
 * and as a still picture in a box the caller gives. Both end in paintPill_ and take their measures
 * from metricsFor. In the widget, from_ holds the look a change began with, target_() derives the
 * goal from the current status and size, and the tween's value blends the two. A setter that
 * alters the look must therefore read shown_() before it changes a field, then pass that look to
 * restyle_.
 */
#include "ui/kit/views/status_chip.h"
#include "ui/kit/i18n/language_follow.h"

#include "core/state/translation.h"
#include "core/utils/shown_text.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace {

constexpr double kIconGap = 5;

struct Metrics {
    double padH;
    double padV;
    int icon;
    TextRole text;
};

Metrics metricsFor(bool small)
{
    return small ? Metrics{9, 3, 13, TextRole::tag} : Metrics{12, 5, 15, TextRole::chip};
}

// Scales the alpha the colour already has instead of replacing it, so a half-transparent colour at
// 0.10 ends up at 0.05.
QColor withAlpha(QColor c, double a)
{
    c.setAlphaF(float(c.alphaF() * a));
    return c;
}

} // namespace

StatusChip::StatusChip(const QString& status, QWidget* parent) : StatusChip(status, std::nullopt, false, parent) {}

StatusChip::StatusChip(const QString& status, std::optional<QString> label, bool small, QWidget* parent)
    : QWidget(parent), status_(status), label_(std::move(label)), small_(small)
{
    // Maximum makes the size hint the widest the chip gets; a layout may squeeze it down to
    // minimumSizeHint, and the text is then elided.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    tween_ = new KitTween(kChangeMs, QEasingCurve::Linear, this);
    // At 1.0 shown_() returns the target, so a new chip appears in its final look without a first
    // animation.
    tween_->jumpTo(1.0);
    connect(tween_, &KitTween::changed, this, qOverload<>(&QWidget::update));
    // A translated status name can change its width with the language, so the layout has to ask
    // for the size again as well as repaint.
    onLanguageChange(this, [this] {
        updateGeometry();
        update();
    });
    from_ = target_();
}

StatusChip::Look StatusChip::target_() const
{
    const Metrics m = metricsFor(small_);
    return Look{AppColors::status(status_).color(), m.padH, m.padV};
}

// Blends from_ and the target by the tween's value. Halfway from normal to small, the side padding
// is 12 + (9 - 12) * 0.5 = 10.5 and the vertical padding 5 + (3 - 5) * 0.5 = 4.
StatusChip::Look StatusChip::shown_() const
{
    const Look to = target_();
    const double f = tween_->value();
    if (f >= 1.0)
        return to;
    return Look{mixColor(from_.color, to.color, f), from_.padH + (to.padH - from_.padH) * f,
                from_.padV + (to.padV - from_.padV) * f};
}

void StatusChip::restyle_(const Look& before)
{
    // Start from what was painted, so a change during a change does not jump.
    from_ = before;
    // The tween rests at 1.0 after a finished change, so it has to go back to 0 before it can run
    // again. A hidden chip skips the run and is already in its new look when it is shown.
    tween_->jumpTo(0.0);
    if (isVisible())
        tween_->animateTo(1.0);
    else
        tween_->jumpTo(1.0);
    // The size hint follows small_ and the text, not the tween, so the layout gets the final size
    // at once while the painted padding is still moving.
    updateGeometry();
    update();
}

void StatusChip::setStatus(const QString& status)
{
    // Without this check, setting the same status during a change would start the 280 ms again.
    if (status == status_)
        return;
    const Look before = shown_();
    status_ = status;
    restyle_(before);
}

void StatusChip::setLabel(std::optional<QString> label)
{
    // The label has no part in the colour or padding, so it changes at once and leaves a running
    // tween alone.
    label_ = std::move(label);
    updateGeometry();
    update();
}

void StatusChip::setSmall(bool small)
{
    if (small == small_)
        return;
    const Look before = shown_();
    small_ = small;
    restyle_(before);
}

QString StatusChip::text() const
{
    // A label that is present but empty still counts as given and shows no text; only nullopt
    // falls back to the translation.
    return label_ ? *label_ : tx(QStringLiteral("status.") + status_);
}

QColor StatusChip::color() const
{
    // Gives the new status colour at once, whereas fillColor and outlineColor follow the tween
    // through shown_().
    return AppColors::status(status_).color();
}

QColor StatusChip::fillColor() const
{
    return withAlpha(shown_().color, 0.10);
}

QColor StatusChip::outlineColor() const
{
    return withAlpha(shown_().color, 0.25);
}

QSize StatusChip::sizeHint() const
{
    return sizeFor(text(), small_);
}

QSize StatusChip::minimumSizeHint() const
{
    // Leaves room for the icon and side padding only: 2 * 12 + 15 = 39 pixels at normal size, 2 *
    // 9 + 13 = 31 when small.
    const Metrics m = metricsFor(small_);
    return QSize(int(std::ceil(2 * m.padH + m.icon)), sizeHint().height());
}

void StatusChip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
}

void StatusChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const Look look = shown_();
    paintPill_(p, QRectF(rect()), status_, color(), look.color, look.padH, look.padV, small_, text(),
               layoutDirection());
}

QSize StatusChip::sizeFor(const QString& text, bool small)
{
    const Metrics m = metricsFor(small);
    const QFontMetricsF fm(AppTextStyles::font(m.text));
    // At normal size the fixed part is 24 + 15 + 5 = 44 pixels, when small 18 + 13 + 5 = 36, and
    // the text's advance is added. Rounding up below keeps a fraction of a pixel from being cut
    // off.
    const double w = 2 * m.padH + m.icon + kIconGap + fm.horizontalAdvance(text);
    // The taller of icon and font line sets the height, so neither is clipped when the font is
    // larger or smaller than the icon.
    const double h = 2 * m.padV + std::max<double>(m.icon, fm.height());
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

void StatusChip::paint(QPainter& p, const QRectF& box, const QString& status, const QString& text, bool small,
                       Qt::LayoutDirection direction)
{
    const Metrics m = metricsFor(small);
    const QColor c = AppColors::status(status).color();
    // paintPill_ changes the pen, brush, font and layout direction, so the caller's painter state
    // is saved here and put back afterwards.
    p.save();
    p.translate(box.topLeft());
    paintPill_(p, QRectF(0, 0, box.width(), box.height()), status, c, c, m.padH, m.padV, small, text, direction);
    p.restore();
}

void StatusChip::paintPill_(QPainter& p, const QRectF& area, const QString& status, const QColor& color,
                            const QColor& pill, double padH, double padV, bool small, const QString& text,
                            Qt::LayoutDirection dir)
{
    p.setRenderHint(QPainter::Antialiasing);
    const Metrics m = metricsFor(small);
    // A 1-pixel pen is centred on its path; the half-pixel inset keeps the whole outline inside
    // the area and its straight edges sharp.
    const QRectF box = area.adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = box.height() / 2;
    p.setPen(QPen(withAlpha(pill, 0.25), 1));
    p.setBrush(withAlpha(pill, 0.10));
    p.drawRoundedRect(box, radius, radius);

    // The icon and the text take the status colour at once; only the pill moves.
    const QFont font = AppTextStyles::font(m.text);
    const QFontMetricsF fm(font);
    const QRectF inner = area.adjusted(padH, padV, -padH, -padV);
    const QRectF iconBox(inner.left(), inner.top(), m.icon, inner.height());
    const double textLeft = iconBox.right() + kIconGap;
    // In a chip narrower than its padding and icon the remaining width would be negative, so it
    // stops at zero.
    const QRectF textBox(textLeft, inner.top(), std::max(0.0, inner.right() - textLeft), inner.height());
    // Mirrors a rectangle inside the area for right-to-left: in an area from 0 to 100, an icon box
    // from 12 to 27 moves to 73 to 88.
    auto visual = [&](const QRectF& r) {
        return dir == Qt::RightToLeft ? QRectF(area.left() + area.right() - r.right(), r.top(), r.width(), r.height())
                                      : r;
    };
    AppIcons::status(status).paint(p, visual(iconBox), m.icon, color, dir);
    p.setFont(font);
    p.setPen(color);
    p.setLayoutDirection(dir);
    // AlignLeading follows the painter's layout direction set just above, so right-to-left text
    // starts at the right edge of its mirrored box.
    p.drawText(visual(textBox), Qt::AlignVCenter | Qt::AlignLeading,
               fm.elidedText(ShownText::line(text), Qt::ElideRight, textBox.width()));
}
