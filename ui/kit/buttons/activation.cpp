/*
 * Turns a widget's mouse and key events into tap and long-press calls, by filtering them before
 * the widget sees them. A left press stores its part and starts the timer if there is a long-press
 * handler; then a move off the part, the release or the timeout ends it, whichever comes first.
 * pressEnded goes out before the handler runs. Handlers are called through a local copy and no
 * member is touched afterwards, since a handler may delete the widget and this object with it.
 */
#include "ui/kit/buttons/activation.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

// The target is also the parent, so this object is deleted with its widget.
Activation::Activation(QWidget* target) : QObject(target), target_(target)
{
    longTimer_.setSingleShot(true);
    longTimer_.setInterval(kLongPressMs);
    connect(&longTimer_, &QTimer::timeout, this, &Activation::longTimeout_);
    target->installEventFilter(this);
}

void Activation::setOnTap(std::function<void()> onTap)
{
    // Replacing the handler during a press keeps the press; it is dropped only when neither
    // handler is left.
    onTap_ = std::move(onTap);
    if (!isActive())
        cancel();
}

void Activation::setOnLongPress(std::function<void()> onLongPress)
{
    onLongPress_ = std::move(onLongPress);
    // A right click can lead only to a long press, so a waiting one is forgotten. A left press
    // goes on if a tap handler remains, and longTimeout_ then finds no handler and does nothing.
    if (!onLongPress_)
        rightPart_ = -1;
    if (!isActive())
        cancel();
}

void Activation::setHitTest(HitTest hitTest)
{
    hitTest_ = std::move(hitTest);
}

void Activation::cancel()
{
    longTimer_.stop();
    rightPart_ = -1;
    setPressed_(false);
}

int Activation::hit_(const QPoint& at) const
{
    if (hitTest_)
        return hitTest_(at);
    return target_ && target_->rect().contains(at) ? 0 : -1;
}

bool Activation::isTapKey_(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

void Activation::setPressed_(bool pressed, QPointF at)
{
    // Equal states emit nothing, so the two signals strictly alternate and cancel() may be called
    // with no press under way.
    if (pressed == pressed_)
        return;
    pressed_ = pressed;
    if (pressed)
        Q_EMIT pressStarted(at);
    else
        Q_EMIT pressEnded();
}

bool Activation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != target_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::EnabledChange:
        // Releases are ignored while the widget is disabled, so a press held at this moment would
        // otherwise never end.
        if (!target_->isEnabled())
            cancel();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The second press of a double click is a press like the first.
        return target_->isEnabled() && press_(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        // A dropped press does not resume. Pressed on part 2, moved to 3 and back to 2, the
        // release finds pressed_ false and makes no tap.
        if (pressed_ && hit_(static_cast<QMouseEvent*>(event)->position().toPoint()) != part_) {
            longTimer_.stop();
            setPressed_(false);
        }
        break;
    case QEvent::MouseButtonRelease:
        return target_->isEnabled() && release_(static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (target_->isEnabled() && onTap_ && isTapKey_(key->key())) {
            key->accept();
            // During a left press part_ is left alone, because release_ compares the release with
            // it.
            if (!pressed_)
                part_ = 0;
            auto handler = onTap_; // the handler may replace itself or delete the widget
            handler();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool Activation::press_(QMouseEvent* event)
{
    const int part = hit_(event->position().toPoint());
    // Returning false lets the event go on to the widget itself.
    if (part < 0)
        return false;
    if (event->button() == Qt::LeftButton && isActive()) {
        event->accept();
        part_ = part;
        longFired_ = false;
        setPressed_(true, event->position());
        if (onLongPress_)
            longTimer_.start();
        return true;
    }
    if (event->button() == Qt::RightButton && onLongPress_) {
        event->accept();
        rightPart_ = part;
        return true;
    }
    return false;
}

bool Activation::release_(QMouseEvent* event)
{
    const int part = hit_(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        longTimer_.stop();
        // Saved first, since setPressed_ clears the flag that the check below needs.
        const bool wasPressed = pressed_;
        setPressed_(false);
        // After a long press the release must not tap as well: held 500 ms, the press has already
        // ended and longFired_ is set.
        if (!wasPressed || longFired_ || part != part_)
            return false;
        event->accept();
        if (onTap_) {
            auto handler = onTap_; // the handler may replace itself or delete the widget
            handler();
        }
        return true;
    }
    if (event->button() == Qt::RightButton) {
        const int pressedPart = rightPart_;
        // Cleared before the checks, so one right press serves one release, whatever comes of it.
        rightPart_ = -1;
        if (pressedPart < 0 || part != pressedPart || !onLongPress_)
            return false;
        event->accept();
        // Set before the call, so that part() tells the handler where the click was.
        part_ = part;
        auto handler = onLongPress_;
        handler();
        return true;
    }
    return false;
}

void Activation::longTimeout_()
{
    if (!pressed_ || !onLongPress_)
        return;
    // Marked before pressEnded and the handler, so that the release still to come is not taken for
    // a tap.
    longFired_ = true;
    setPressed_(false);
    auto handler = onLongPress_;
    handler();
}
