/*
 * Paints a switch from one tween value, 0 for off and 1 for on, which sets both the knob's place
 * and the track's colour. A tap reported by Activation runs flip_(), which changes the state
 * through setChecked() and then emits toggled(); calling setChecked() directly emits nothing.
 */
#include "ui/kit/buttons/toggle_switch.h"

#include "ui/kit/buttons/activation.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/color_mix.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(bool checked, QWidget* parent)
    : QWidget(parent), checked_(checked), knob_(new KitTween(kSlideMs, KitTween::emphasized(), this))
{
    // Places the knob at once, so a switch created on does not slide in.
    knob_->jumpTo(checked ? 1 : 0);
    connect(knob_, &KitTween::changed, this, qOverload<>(&QWidget::update));
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    auto* activation = new Activation(this);
    activation->setOnTap([this] { flip_(); });
}

void ToggleSwitch::setChecked(bool checked)
{
    if (checked == checked_)
        return;
    checked_ = checked;
    knob_->animateTo(checked ? 1 : 0);
}

void ToggleSwitch::setActiveColor(TvColor color)
{
    activeColor_ = color;
    update();
}

void ToggleSwitch::flip_()
{
    // The state changes before the signal, so a handler that passes the same value back to
    // setChecked() hits its early return.
    setChecked(!checked_);
    Q_EMIT toggled(checked_);
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = knob_->value();
    const QColor off = AppColors::border.color();
    const QColor on = activeColor_.color();
    const QColor track = mixColor(off, on, t);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(hasFocus() ? QPen(on, 1.5) : Qt::NoPen);
    p.setBrush(track);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const qreal d = r.height() - 6;
    const qreal startX = r.left() + 3;
    const qreal endX = r.right() - 3 - d;
    qreal x = startX + (endX - startX) * t;
    // Mirrors the travel: at the fixed size the knob's left edge runs from 4 to 22, and right to
    // left from 22 to 4.
    if (layoutDirection() == Qt::RightToLeft)
        x = endX - (x - startX);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 30));
    p.drawEllipse(QRectF(x, r.top() + 4, d, d));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, r.top() + 3, d, d));
}
