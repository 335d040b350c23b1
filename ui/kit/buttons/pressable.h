// A tap target that shrinks a little while it is held. Active only with a tap or long-press
// handler; an inactive one never changes its scale and lets nothing happen. Taps, keys and long
// presses are the kit's `Activation`.
#pragma once

#include "ui/kit/buttons/activation.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;
class PressScaleEffect;

class Pressable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kScaleMs = 160;
    static constexpr qreal kButtonScale = 0.97;
    static constexpr qreal kCardScale = 0.985;
    // How long a press must be held to count as a long press.
    static constexpr int kLongPressMs = Activation::kLongPressMs;

    explicit Pressable(QWidget* child = nullptr, QWidget* parent = nullptr);
    ~Pressable() override;

    // The wrapped view, filling this one (taken over; the previous one is deleted).
    void setChild(QWidget* child);
    QWidget* child() const { return child_; }

    void setOnTap(std::function<void()> onTap);
    void setOnLongPress(std::function<void()> onLongPress);
    void setScale(qreal scale) { scale_ = scale; }
    qreal scale() const { return scale_; }
    // Plays the platform's selection click before the tap handler, where there is one.
    void setHaptic(bool haptic) { haptic_ = haptic; }
    bool haptic() const { return haptic_; }

    bool isActive() const { return activation_->isActive(); }
    bool pressed() const { return activation_->isPressed(); }
    // The scale the view is drawn at now: between `scale` and 1.
    qreal currentScale() const { return current_; }

protected:
    // Subclasses that paint themselves follow the scale here; the default scales the
    // whole view through a render effect that exists only while the scale is not 1.
    virtual void scaleChanged(qreal scale);
    // The handlers changed: subclasses update their look.
    virtual void activeChanged() {}

private:
    void handlersChanged_();
    void scaleTo_(bool pressed);

    QPointer<QWidget> child_;
    Activation* activation_ = nullptr;
    qreal scale_ = kButtonScale;
    bool haptic_ = false;
    qreal current_ = 1.0;
    QVariantAnimation* anim_ = nullptr;
    PressScaleEffect* effect_ = nullptr;
};
