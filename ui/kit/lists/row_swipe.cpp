/*
 * Lets a row be dragged sideways and reports a swipe when it is let go past a threshold. A press
 * remembers its row, the first clearly sideways move claims it, and later moves set the offset,
 * which listeners learn of through the moved signal. On release the row slides back and swiped
 * follows if it went far enough. Rows are known only by index, through the two functions given to
 * the constructor, and -1 stands for none.
 */
#include "ui/kit/lists/row_swipe.h"

#include "ui/theme/motion.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

RowSwipe::RowSwipe(QWidget* viewport, std::function<int(const QPoint&)> rowAt, std::function<QRect(int)> rowRect)
    : QObject(viewport), viewport_(viewport), rowAt_(std::move(rowAt)), rowRect_(std::move(rowRect))
{
    slide_.setDuration(kSlideBackMs);
    slide_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setOffset_(v.toReal()); });
    // Comes only when the slide reaches its end, not after a stop(), which is why slideBack_ and
    // cancel clear the state themselves. The row is cleared before the signal, which still names
    // it so that it can be drawn in place.
    connect(&slide_, &QVariantAnimation::finished, this, [this] {
        const int was = std::exchange(row_, -1);
        offset_ = 0;
        Q_EMIT moved(was);
    });
    viewport->installEventFilter(this);
}

void RowSwipe::setDirections(Directions directions)
{
    directions_ = directions;
    if (directions == None)
        cancel();
}

// A share of the row's width, limited so that wide rows need no longer drag than kMaxThreshold.
qreal RowSwipe::thresholdFor(int rowWidth)
{
    return std::min<qreal>(kMaxThreshold, rowWidth * kThresholdShare);
}

bool RowSwipe::isPastThreshold() const
{
    // Without an active row there is no rectangle to ask for.
    if (row_ < 0 || offset_ == 0)
        return false;
    return std::abs(offset_) >= thresholdFor(rowRect_(row_).width());
}

RowSwipe::Direction RowSwipe::directionOf(qreal dx) const
{
    if (dx == 0 || !viewport_)
        return None;
    const bool left = dx < 0;
    const bool rtl = viewport_->layoutDirection() == Qt::RightToLeft;
    // Left is towards the start in left to right and towards the end in right to left; a move to
    // the right is the reverse.
    return left != rtl ? ToStart : ToEnd;
}

void RowSwipe::setOffset_(qreal offset)
{
    offset_ = offset;
    Q_EMIT moved(row_);
}

void RowSwipe::slideBack_()
{
    // With motion off, or nothing to slide, this reaches at once the state the animation would end
    // in.
    if (offset_ == 0 || !Motion::on()) {
        slide_.stop();
        const int was = std::exchange(row_, -1);
        offset_ = 0;
        Q_EMIT moved(was);
        return;
    }
    slide_.stop();
    slide_.setStartValue(offset_);
    slide_.setEndValue(0.0);
    slide_.start();
}

// Drops the press, the drag and the slide without reporting a swipe; moved goes out only if a row
// was active.
void RowSwipe::cancel()
{
    slide_.stop();
    pressRow_ = -1;
    dragging_ = false;
    offset_ = 0;
    const int was = std::exchange(row_, -1);
    if (was >= 0)
        Q_EMIT moved(was);
}

bool RowSwipe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != viewport_ || directions_ == None)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            break;
        // A row still sliding back is put in place: the new press may be on it.
        if (slide_.state() == QAbstractAnimation::Running)
            cancel();
        pressAt_ = e->position().toPoint();
        // A negative row, as for a press beside the rows, makes the moves that follow pass through
        // untouched.
        pressRow_ = rowAt_(pressAt_);
        dragging_ = false;
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (pressRow_ < 0)
            break;
        if (!e->buttons().testFlag(Qt::LeftButton)) {
            pressRow_ = -1;
            break;
        }
        const QPoint d = e->position().toPoint() - pressAt_;
        // The axis is decided once. After that the row keeps following the pointer, even if it
        // strays up or down.
        if (!dragging_) {
            // Down first: the press scrolls or stays a press, never a swipe.
            if (std::abs(d.y()) > kDragSlop && std::abs(d.y()) >= std::abs(d.x())) {
                pressRow_ = -1;
                break;
            }
            // Across first: the press is a swipe, whichever side it heads for; the row follows
            // only towards a side the list allows.
            if (std::abs(d.x()) < kDragSlop || std::abs(d.x()) <= std::abs(d.y()))
                break;
            dragging_ = true;
            row_ = pressRow_;
            Q_EMIT started();
        }
        // If only ToStart is allowed in left to right, 30 pixels to the right count as 0 and the
        // row rests, while 30 to the left move it. The drag goes on either way.
        qreal dx = d.x();
        if (!directions_.testFlag(directionOf(dx)))
            dx = 0;
        const qreal width = rowRect_(row_).width();
        setOffset_(std::clamp<qreal>(dx, -width, width));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            break;
        pressRow_ = -1;
        if (!dragging_)
            break;
        dragging_ = false;
        // All three are read before slideBack_, which clears the row and the offset at once when
        // motion is off. The signal goes out last, when the drag's own state is already settled.
        const bool past = isPastThreshold();
        const Direction direction = directionOf(offset_);
        const int row = row_;
        slideBack_();
        if (past)
            Q_EMIT swiped(row, direction);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Paints what the moved row uncovers. The sign of the offset alone picks the side: below 0 the row
// has gone left and the icon stands at the right edge. QRect's right() is the last pixel inside,
// so 1 is added to reach the edge.
void RowSwipe::paintBehind(QPainter& p, const QRect& tile) const
{
    if (offset_ == 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The opacity applies to the fill only; the icon is painted in the full colour.
    QColor fill = look_.color.color();
    fill.setAlphaF(float(look_.opacity));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(tile), look_.radius, look_.radius);
    // The icon stands on the side the row uncovers; it has no direction of its own to mirror.
    const QRectF band = offset_ < 0 ? QRectF(tile.right() + 1 - kIconBand, tile.top(), kIconBand, tile.height())
                                    : QRectF(tile.left(), tile.top(), kIconBand, tile.height());
    look_.icon.paint(p, band, kIconSize, look_.color.color(), Qt::LeftToRight);
    p.restore();
}
