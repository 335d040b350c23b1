/*
 * Wraps one child widget and shrinks it while it is held. Activation reports the start and end of
 * a press, scaleTo_() moves current_ toward the target, and each step goes through the virtual
 * scaleChanged(). The default there installs a graphics effect on the whole widget and removes it
 * again once the scale is back at 1.
 */
#include "ui/kit/buttons/pressable.h"

#include "ui/theme/motion.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

// Draws the view scaled about its centre. Lives only while the scale is not 1, so a view at
// rest is painted directly.
class PressScaleEffect : public QGraphicsEffect {
public:
    explicit PressScaleEffect(QObject* parent) : QGraphicsEffect(parent) {}

    void setFactor(qreal f)
    {
        factor_ = f;
        update();
    }

protected:
    void draw(QPainter* painter) override
    {
        QPoint offset;
        const QPixmap pm = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
        const QRectF r(offset, pm.deviceIndependentSize());
        const QPointF c = boundingRect().center();
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // Moves the centre to the origin, scales, and moves back, so the centre stays put: with
        // the centre at 50 and a factor of 0.97, the left edge goes from 0 to 1.5.
        painter->translate(c);
        painter->scale(factor_, factor_);
        painter->translate(-c);
        painter->drawPixmap(r.topLeft(), pm);
        painter->restore();
    }

private:
    qreal factor_ = 1.0;
};

Pressable::Pressable(QWidget* child, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    activation_ = new Activation(this);
    connect(activation_, &Activation::pressStarted, this, [this] { scaleTo_(true); });
    connect(activation_, &Activation::pressEnded, this, [this] { scaleTo_(false); });
    if (child)
        setChild(child);
}

Pressable::~Pressable() = default;

void Pressable::setChild(QWidget* child)
{
    if (child_ == child)
        return;
    // Deleting the old child also takes it out of the layout, and deleting null on the first call
    // does nothing.
    delete child_;
    child_ = child;
    if (child_) {
        child_->setParent(this);
        layout()->addWidget(child_);
        child_->show();
    }
}

void Pressable::setOnTap(std::function<void()> onTap)
{
    // Desktop platforms offer no selection click, so `haptic` plays nothing before the handler.
    activation_->setOnTap(std::move(onTap));
    handlersChanged_();
}

void Pressable::setOnLongPress(std::function<void()> onLongPress)
{
    activation_->setOnLongPress(std::move(onLongPress));
    handlersChanged_();
}

void Pressable::handlersChanged_()
{
    setCursor(isActive() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    activeChanged();
}

void Pressable::scaleTo_(bool pressed)
{
    const qreal target = pressed ? scale_ : 1.0;
    if (anim_)
        anim_->stop();
    // Without motion, or while hidden, the scale jumps to its target, and scaleChanged() must
    // still run so that the effect follows.
    if (!Motion::on() || !isVisible()) {
        current_ = target;
        scaleChanged(current_);
        return;
    }
    if (!anim_) {
        anim_ = new QVariantAnimation(this);
        anim_->setDuration(kScaleMs);
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.2, 0.8), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
        anim_->setEasingCurve(curve);
        connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            current_ = v.toReal();
            scaleChanged(current_);
        });
    }
    // Starts from the scale shown now, so a release halfway through the shrink, say at 0.98, turns
    // back from there without a jump.
    anim_->setStartValue(current_);
    anim_->setEndValue(target);
    anim_->start();
}

void Pressable::scaleChanged(qreal scale)
{
    if (qFuzzyCompare(scale, 1.0)) {
        if (effect_) {
            // The widget owns its effect, so effect_ must be cleared too, or the next press would
            // use a deleted object.
            setGraphicsEffect(nullptr); // deletes it
            effect_ = nullptr;
        }
        return;
    }
    if (!effect_) {
        effect_ = new PressScaleEffect(this);
        setGraphicsEffect(effect_);
    }
    effect_->setFactor(scale);
}
