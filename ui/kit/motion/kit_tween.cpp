/*
 * Eases a number from where it stands to a new target and emits changed at each step, while jumpTo
 * serves as the shared path for instant moves and for motion being off.
 */
#include "ui/kit/motion/kit_tween.h"

#include "ui/theme/motion.h"

#include <QPointF>

KitTween::KitTween(int durationMs, QEasingCurve curve, QObject* parent) : QObject(parent)
{
    anim_.setDuration(durationMs);
    anim_.setEasingCurve(curve);
    connect(&anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        value_ = v.toReal();
        Q_EMIT changed(value_);
    });
}

void KitTween::animateTo(qreal target)
{
    // Repeating the target of a running animation must not restart it, or the easing would begin
    // again with each call.
    if (target == target_ && (anim_.state() == QAbstractAnimation::Running || value_ == target))
        return;
    target_ = target;
    if (!Motion::on()) {
        jumpTo(target);
        return;
    }
    anim_.stop();
    anim_.setStartValue(value_);
    anim_.setEndValue(target);
    anim_.start();
}

void KitTween::jumpTo(qreal target)
{
    // Stopped first, so that no later animation step overwrites the value set here.
    anim_.stop();
    target_ = target;
    if (value_ == target)
        return;
    value_ = target;
    Q_EMIT changed(value_);
}

QEasingCurve KitTween::emphasized()
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.2, 0.8), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return c;
}
