/*
 * Paints a rounded box on top of the press behaviour of its base class and keeps one shadow caster
 * beside it. The caster needs a parent widget, so it is made in the constructor or, for a card
 * built without a parent, when one is set.
 */
#include "ui/kit/layout/app_card.h"

#include "ui/kit/paint/shadow_caster.h"
#include "ui/theme/theme_service.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>

AppCard::AppCard(QWidget* child, QWidget* parent) : Pressable(child, parent)
{
    setScale(kCardScale);
    setHaptic(false);
    setPadding(kPadding);
    ensureShadow_();
}

AppCard::~AppCard() = default;

void AppCard::setPadding(const QMargins& padding)
{
    // The layout's margins are the only place the padding is stored.
    layout()->setContentsMargins(padding);
}

QMargins AppCard::padding() const
{
    return layout()->contentsMargins();
}

void AppCard::setColor(std::optional<TvColor> color)
{
    color_ = color;
    update();
}

void AppCard::setRadius(int radius)
{
    radius_ = radius;
    // An existing caster has to be told; one made later starts from `radius_`.
    if (shadow_)
        shadow_->setRadius(radius);
    update();
}

void AppCard::setBorderColor(std::optional<TvColor> color)
{
    border_ = color;
    update();
}

void AppCard::ensureShadow_()
{
    if (!shadow_ && parentWidget())
        shadow_ = new ShadowCaster(this, &AppShadows::soft, radius_);
}

void AppCard::changeEvent(QEvent* event)
{
    Pressable::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        ensureShadow_();
}

void AppCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so the 1 pixel border centred on this path stays inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(borderColor().color(), 1.0));
    p.setBrush(color().color());
    p.drawRoundedRect(r, radius_, radius_);
}
