// The time of one busy spinner and the frames that repaint it. Every spinner of the application
// takes its frames from one shared 16 ms timer, which runs only while some spinner turns in a
// widget that can be seen: a hidden or stopped spinner costs nothing. A spinner is a sign of
// work under way, not decoration, so it turns with decorative motion off too.
//
// Widgets that show a spinner on its own use `BusySpinner`; a view that paints the spinner into
// its own face (a button's label, a list's spinner row) keeps a clock and paints
// `SpinnerPainter` with `elapsed()`. `ProgressLine` runs on the same frames, but as decoration:
// it stops its clock itself while motion is off.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class SpinnerClock : public QObject {
    Q_OBJECT
public:
    static constexpr int kFrameMs = 16;

    // Repaints `area()` of `target` on every frame (all of it when no area is given). While the
    // area is empty the clock takes no frames; the next paint of the target that shows the area
    // starts them again. The clock watches the target being shown and hidden.
    explicit SpinnerClock(QWidget* target, std::function<QRect()> area = {});
    ~SpinnerClock() override;

    // Starts turning from the first frame of the pattern; a clock that turns already goes on.
    void start();
    void stop();
    bool isTurning() const { return turning_; }
    // Frames arrive now: turning, the target is visible and so is the area.
    bool isTicking() const { return ticking_; }
    // Milliseconds since the last start (0 before the first one).
    qint64 elapsed() const { return since_.isValid() ? since_.elapsed() : 0; }

    // Whether the shared frame timer runs, and for how many clocks.
    static bool framesRunning();
    static int tickingClocks();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync_();
    void frame_();

    QPointer<QWidget> target_;
    std::function<QRect()> area_;
    QElapsedTimer since_;
    bool turning_ = false;
    bool ticking_ = false;
    bool parked_ = false;
};
