// Swiping a painted row aside with the mouse: a left press on a row, then a horizontal drag in a
// direction the list allows, moves the row with the pointer over a tinted background that shows
// what the swipe does (the danger colour at 12 % with a bin unless set otherwise). Released past
// the threshold, the swipe reports the row; either way the row slides back into place, and it
// leaves the list only when the list's rows no longer hold it.
//
// It watches the view's viewport: a press it leaves alone until the pointer has moved
// `kDragSlop` pixels more across than down, so taps, long presses and vertical scrolling keep
// working; from then on the press is a swipe (`started`, after which the view drops the tap),
// also one towards a side the list does not allow, where the row stays in place.
#pragma once

#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/tv_icon.h"

#include <QFlags>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QVariantAnimation>

#include <functional>

class QPainter;
class QWidget;

class RowSwipe : public QObject {
    Q_OBJECT
public:
    // Directions in reading terms: towards the start side is to the left in left to right, to
    // the right in right to left.
    enum Direction {
        None = 0,
        ToStart = 1,
        ToEnd = 2
    };
    Q_ENUM(Direction)
    Q_DECLARE_FLAGS(Directions, Direction)
    Q_FLAG(Directions)

    static constexpr int kDragSlop = 10;
    // The threshold: this share of the row's width, but never more than `kMaxThreshold` pixels,
    // so that a row across a wide window needs no longer a drag than a phone-wide one.
    static constexpr qreal kThresholdShare = 0.4;
    static constexpr int kMaxThreshold = 160;
    static constexpr int kSlideBackMs = 220;
    static constexpr int kIconSize = 22;
    static constexpr int kIconBand = 64;

    struct Look {
        TvColor color = AppColors::danger;
        qreal opacity = 0.12;
        TvIcon icon = AppIcons::trash;
        qreal radius = 18;
    };

    // `rowAt` names the row under a viewport point (-1 for none), `rowRect` gives a row's tile in
    // viewport coordinates.
    RowSwipe(QWidget* viewport, std::function<int(const QPoint&)> rowAt, std::function<QRect(int)> rowRect);

    // None (the default) turns swiping off.
    void setDirections(Directions directions);
    Directions directions() const { return directions_; }
    void setLook(const Look& look) { look_ = look; }
    const Look& look() const { return look_; }

    // The row moved aside now (dragged or sliding back), -1 for none, and by how many pixels
    // (to the right when positive, as on screen).
    int row() const { return row_; }
    qreal offset() const { return offset_; }
    bool isDragging() const { return dragging_; }
    // The drag under way would report the row if released now.
    bool isPastThreshold() const;
    static qreal thresholdFor(int rowWidth);

    // What lies behind a row moved aside by `offset_`: the tinted tile and the icon on the side
    // it uncovers.
    void paintBehind(QPainter& painter, const QRect& tile) const;

    // Drops the press or swipe under way and puts the row back at once (the rows changed under
    // it, or the press became something else).
    void cancel();

Q_SIGNALS:
    // The press became a swipe: whatever else the press was to do must not happen.
    void started();
    // The row moved; `row` is the one to paint again.
    void moved(int row);
    // Released past the threshold, towards `direction`.
    void swiped(int row, RowSwipe::Direction direction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The direction a horizontal move of `dx` pixels goes in, in reading terms.
    Direction directionOf(qreal dx) const;
    void setOffset_(qreal offset);
    void slideBack_();

    QPointer<QWidget> viewport_;
    std::function<int(const QPoint&)> rowAt_;
    std::function<QRect(int)> rowRect_;
    Directions directions_ = None;
    Look look_;
    QVariantAnimation slide_;
    // The press being watched: where, on which row; -1 when none or given up on.
    QPoint pressAt_;
    int pressRow_ = -1;
    bool dragging_ = false;
    int row_ = -1;
    qreal offset_ = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(RowSwipe::Directions)
