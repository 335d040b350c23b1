#include "ui/kit/buttons/pressable.h"

#include "ui/theme/motion.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

// Draws the view scaled about its centre. Lives only while the scale is not 1, so a view at
// rest is painted directly.
class PressScaleEffect : public QGraphicsEffect
{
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
    longTimer_ = new QTimer(this);
    longTimer_->setSingleShot(true);
    longTimer_->setInterval(kLongPressMs);
    connect(longTimer_, &QTimer::timeout, this, [this] {
        if (!pressed_ || !onLongPress_)
            return;
        longFired_ = true;
        setPressed_(false);
        auto handler = onLongPress_;
        handler();
    });
    if (child)
        setChild(child);
}

Pressable::~Pressable() = default;

void Pressable::setChild(QWidget* child)
{
    if (child_ == child)
        return;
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
    onTap_ = std::move(onTap);
    if (!isActive())
        setPressed_(false);
    setCursor(isActive() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    activeChanged();
}

void Pressable::setOnLongPress(std::function<void()> onLongPress)
{
    onLongPress_ = std::move(onLongPress);
    if (!isActive())
        setPressed_(false);
    setCursor(isActive() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    activeChanged();
}

void Pressable::setPressed_(bool pressed)
{
    if (!isActive() && pressed)
        return;
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    const qreal target = pressed ? scale_ : 1.0;
    if (anim_)
        anim_->stop();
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
    anim_->setStartValue(current_);
    anim_->setEndValue(target);
    anim_->start();
}

void Pressable::scaleChanged(qreal scale)
{
    if (qFuzzyCompare(scale, 1.0)) {
        if (effect_) {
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

void Pressable::mousePressEvent(QMouseEvent* event)
{
    if (!isActive() || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    longFired_ = false;
    setPressed_(true);
    if (onLongPress_)
        longTimer_->start();
}

void Pressable::mouseMoveEvent(QMouseEvent* event)
{
    // Leaving the area cancels the tap, as on a touch screen.
    if (pressed_ && !rect().contains(event->position().toPoint())) {
        longTimer_->stop();
        setPressed_(false);
    }
    QWidget::mouseMoveEvent(event);
}

void Pressable::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    longTimer_->stop();
    const bool wasPressed = pressed_;
    setPressed_(false);
    if (wasPressed && !longFired_ && rect().contains(event->position().toPoint())) {
        event->accept();
        tap_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void Pressable::keyPressEvent(QKeyEvent* event)
{
    if (onTap_ && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        tap_();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Pressable::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setPressed_(false);
    QWidget::changeEvent(event);
}

void Pressable::tap_()
{
    if (!onTap_)
        return;
    // Desktop platforms offer no selection click, so `haptic` plays nothing here.
    auto handler = onTap_; // the handler may replace itself or delete this view
    handler();
}
