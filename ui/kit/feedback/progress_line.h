// The endless progress line shown while something loads: a 2 px track in the primary colour at
// 15 % with a segment of 30 % of its width in the primary colour running across it from the start
// side to the end side once every 1,400 ms. The run is decorative motion: while the user's or the
// desktop's reduce-motion setting is on, the segment stands still at 30 % of the way, and it
// follows a change of the user's switch at once. Its frames come from the kit's shared frame
// timer and run only while the line can be seen; the owner hides or deletes it when loading ends.
#pragma once

#include "core/state/obs_notifier.h"
#include "ui/kit/paint/spinner_clock.h"

#include <QRectF>
#include <QWidget>

class ProgressLine : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 2;
    static constexpr int kPeriodMs = 1400;
    // The segment's share of the width, and where it stands while motion is off.
    static constexpr qreal kSegmentShare = 0.3;
    static constexpr qreal kStillPhase = 0.3;

    // As wide as its place allows.
    explicit ProgressLine(QWidget* parent = nullptr);
    ~ProgressLine() override;

    // Whether the segment runs (motion on), and whether frames arrive now (running and seen).
    bool isRunning() const { return clock_.isTurning(); }
    bool isTicking() const { return clock_.isTicking(); }
    // How far the segment has come, 0 to 1.
    qreal phase() const;

    // The segment at phase `t` of a line `width` by `height`: wholly before the start side at 0,
    // wholly past the end side at 1.
    static QRectF segment(qreal t, qreal width, qreal height, Qt::LayoutDirection dir);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void syncMotion_();

    SpinnerClock clock_;
    Subscription motionSub_;
};
