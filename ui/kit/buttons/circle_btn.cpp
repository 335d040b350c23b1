/*
 * Paints an icon in a circle and keeps its widget size and shadow in step with the diameter and
 * the glass flag. Changes that affect size or shadow go through sync_(), while icon, tint and
 * press scale only need a repaint. Colours are chosen at each paint, a tint taking precedence over
 * the glass and card looks.
 */
#include "ui/kit/buttons/circle_btn.h"

#include "ui/kit/buttons/app_button.h"
#include "ui/kit/paint/shadow_caster.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_shadows.h"

#include <QEvent>
#include <QPainter>

CircleBtn::CircleBtn(TvIcon icon, std::function<void()> onTap, QWidget* parent)
    : Pressable(nullptr, parent), icon_(icon)
{
    setScale(kButtonScale);
    setHaptic(false);
    setFocusPolicy(Qt::StrongFocus);
    setOnTap(std::move(onTap));
    sync_();
}

CircleBtn::~CircleBtn() = default;

void CircleBtn::setIcon(TvIcon icon)
{
    icon_ = icon;
    update();
}

void CircleBtn::setSize(int size)
{
    size_ = size;
    sync_();
}

void CircleBtn::setGlass(bool glass)
{
    glass_ = glass;
    sync_();
}

void CircleBtn::sync_()
{
    setFixedSize(size_, size_);
    // The shadow needs a parent, so it is created at the first call that finds one; changeEvent()
    // calls again when the parent changes.
    if (!shadow_ && parentWidget())
        shadow_ = new ShadowCaster(this, &AppShadows::soft, size_ / 2.0);
    if (shadow_) {
        shadow_->setRadius(size_ / 2.0);
        // Glass only turns the strength to 0 and keeps the caster, so leaving glass brings the
        // shadow back.
        shadow_->setStrength(glass_ ? 0.0 : 1.0);
    }
    update();
}

void CircleBtn::setTooltip(const UiText& text)
{
    tooltip_ = text;
    setToolTip(text.text());
}

void CircleBtn::changeEvent(QEvent* event)
{
    Pressable::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        sync_();
    // The widget stores the tooltip as plain text, so a keyed one has to be fetched again.
    if (event->type() == QEvent::LanguageChange && tooltip_.isKeyed())
        setToolTip(tooltip_.text());
}

void CircleBtn::scaleChanged(qreal scale)
{
    drawScale_ = scale;
    update();
}

void CircleBtn::setTint(const TvColor& color)
{
    tint_ = color;
    update();
}

void CircleBtn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const QPointF c = box.center();
    p.translate(c);
    p.scale(drawScale_, drawScale_);
    p.translate(-c);
    // A disabled button (a stepper at its bound) stays in place, faded.
    if (!isEnabled())
        p.setOpacity(AppButton::kDisabledOpacity);
    QColor fill = glass_ ? QColor(255, 255, 255, 15) : AppColors::card.color();
    QColor border = glass_ ? AppColors::white12.color() : AppColors::border.color();
    QColor ink = glass_ ? AppColors::white.color() : AppColors::ink.color();
    // A tint replaces fill, border and icon colour, also on glass; the shadow still follows glass_
    // alone.
    if (tint_) {
        fill = tint_->withOpacity(0.12);
        border = tint_->withOpacity(0.25);
        ink = tint_->color();
    }
    p.setPen(QPen(border, 1.0));
    p.setBrush(fill);
    // Moved in by half the pen width so the outline is not cut at the widget's edge: a size of 42
    // gives a circle 41 across.
    p.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
    // The icon grows with the button: 42 * 0.45 = 18.9, rounded to 19.
    icon_.paint(p, box, iconPixelSize(), ink, layoutDirection());
}
