// The kit's busy spinner as a widget: the turning arc of `SpinnerPainter`, `side` pixels across
// and centred in the widget, in a colour token. It takes no input, so it can lie over whatever
// it stands in for. Its frames run only while it spins and can be seen; a stopped spinner draws
// nothing.
#pragma once

#include "ui/kit/paint/spinner_clock.h"
#include "ui/theme/tv_color.h"

#include <QWidget>

class BusySpinner : public QWidget {
    Q_OBJECT
public:
    // Spins from the start.
    BusySpinner(qreal side, qreal stroke, TvColor color, QWidget* parent = nullptr);

    qreal side() const { return side_; }
    qreal stroke() const { return stroke_; }
    TvColor color() const { return color_; }
    void setColor(TvColor color);

    // Starting again begins at the first frame of the pattern.
    void setSpinning(bool spinning);
    bool isSpinning() const { return clock_.isTurning(); }
    // Frames arrive now: spinning and visible.
    bool isTicking() const { return clock_.isTicking(); }
    qint64 elapsed() const { return clock_.elapsed(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal side_;
    qreal stroke_;
    TvColor color_;
    SpinnerClock clock_;
};
