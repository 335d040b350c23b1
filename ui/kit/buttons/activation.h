// The one way a widget takes a tap and a long press. A tap is a left press and its release on
// the same part of the widget, or Space, Return or Enter while the widget has the keyboard
// focus; a long press is a left press held `kLongPressMs`, or a right click. Leaving the part
// while pressed drops the press, as on a touch screen. A disabled widget, or one without a
// handler for what happens, takes nothing: the event goes on to its parent.
//
// It watches its widget's events, so any widget can have one (`Pressable` is built on it). The
// widget is one part unless a hit test names others (a view of painted rows names its rows), and
// `part()` tells the handlers which one was pressed.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class Activation : public QObject {
    Q_OBJECT
public:
    // How long a press must be held to count as a long press.
    static constexpr int kLongPressMs = 500;

    // Which part of the widget is under `at` (in the widget's coordinates); -1 for none.
    using HitTest = std::function<int(const QPoint& at)>;

    // A child of `target`, watching it.
    explicit Activation(QWidget* target);

    void setOnTap(std::function<void()> onTap);
    void setOnLongPress(std::function<void()> onLongPress);
    // Without one, the whole widget is part 0.
    void setHitTest(HitTest hitTest);

    QWidget* target() const { return target_; }
    // Has a tap or a long-press handler.
    bool isActive() const { return bool(onTap_) || bool(onLongPress_); }
    // A left press is held on a part now.
    bool isPressed() const { return pressed_; }
    // The part pressed now, or the one the last tap or long press was on (keys tap part 0).
    int part() const { return part_; }

    // Drops a press under way: no tap and no long press come of it.
    void cancel();

Q_SIGNALS:
    // A left press began at `at` (the widget's coordinates) on an active widget.
    void pressStarted(QPointF at);
    // That press is over: released, dropped, or turned into a long press. Comes before the tap.
    void pressEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int hit_(const QPoint& at) const;
    bool press_(QMouseEvent* event);
    bool release_(QMouseEvent* event);
    void setPressed_(bool pressed, QPointF at = {});
    void longTimeout_();
    static bool isTapKey_(int key);

    QPointer<QWidget> target_;
    std::function<void()> onTap_;
    std::function<void()> onLongPress_;
    HitTest hitTest_;
    QTimer longTimer_;
    bool pressed_ = false;
    bool longFired_ = false;
    int part_ = -1;
    // The part a right button went down on, waiting for its release.
    int rightPart_ = -1;
};
