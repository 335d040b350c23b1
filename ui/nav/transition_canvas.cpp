/*
 * Paints one frame of a page change from two still pictures. Each setProgress() stores the clamped
 * position and schedules a repaint, and paintEvent() then hands the painter to the routine for the
 * kind fixed at construction. Progress runs from 0 to 1 in both directions: before_ is what leaves
 * and after_ is what arrives, while reverse_ changes the stacking or the side of the movement.
 * Nothing here keeps time, so the caller has to drive the progress.
 */
#include "ui/nav/transition_canvas.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// The share of the run in which the old look leaves before the new one arrives.
constexpr double kFadeThroughOut = 0.35;
constexpr double kSharedAxisOut = 0.3;
// In the widget's logical pixels, whatever its width.
constexpr double kSharedAxisShift = 30.0;
constexpr double kFadeThroughStartScale = 0.92;

} // namespace

TransitionCanvas::TransitionCanvas(QWidget* parent, RouteTransition kind, bool reverse, QPixmap before, QPixmap after)
    : QWidget(parent), kind_(kind), reverse_(reverse), before_(std::move(before)), after_(std::move(after))
{
    // Qt then erases nothing before paintEvent(), so the snapshots alone decide what is seen.
    setAttribute(Qt::WA_NoSystemBackground);
}

void TransitionCanvas::setProgress(double t)
{
    t_ = clamp01(t);
    update();
}

// An accepted press does not travel on to the parent widget, which an ignored one would.
void TransitionCanvas::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TransitionCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void TransitionCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    switch (kind_) {
    // None has no drawing of its own: a canvas made with it fades.
    case RouteTransition::None:
    case RouteTransition::Fade:
        paintFade_(p);
        break;
    case RouteTransition::SlideUp:
        paintSlideUp_(p);
        break;
    case RouteTransition::FadeThrough:
        paintFadeThrough_(p);
        break;
    case RouteTransition::SharedAxisX:
        paintSharedAxis_(p);
        break;
    }
}

// Forward, the new page comes over the old one; back, the leaving page goes off the one below.
void TransitionCanvas::paintFade_(QPainter& p)
{
    if (!reverse_) {
        p.drawPixmap(0, 0, before_);
        p.setOpacity(t_);
        p.drawPixmap(0, 0, after_);
    } else {
        p.drawPixmap(0, 0, after_);
        // The leaving page lies on top here and thins out, so at 0 it hides the arriving one and
        // at 1 it is gone.
        p.setOpacity(1.0 - t_);
        p.drawPixmap(0, 0, before_);
    }
}

void TransitionCanvas::paintSlideUp_(QPainter& p)
{
    const int h = height();
    if (!reverse_) {
        p.drawPixmap(0, 0, before_);
        // With a height of 800 and progress 0.25 the new page's top is at 600; the cast drops the
        // fraction.
        p.drawPixmap(0, int((1.0 - t_) * h), after_);
    } else {
        p.drawPixmap(0, 0, after_);
        p.drawPixmap(0, int(t_ * h), before_);
    }
}

void TransitionCanvas::paintFadeThrough_(QPainter& p)
{
    // At progress 0.175 the old page is half faded. At 0.35 it is gone and the new one has not
    // begun, so neither is drawn. This kind looks the same forward and back.
    const double out = clamp01(t_ / kFadeThroughOut);
    if (out < 1.0) {
        p.setOpacity(1.0 - out);
        p.drawPixmap(0, 0, before_);
    }
    const double in = clamp01((t_ - kFadeThroughOut) / (1.0 - kFadeThroughOut));
    if (in > 0.0) {
        const double scale = kFadeThroughStartScale + (1.0 - kFadeThroughStartScale) * in;
        p.save();
        p.setOpacity(in);
        // Moving the origin to the centre and back makes the page grow around its middle instead
        // of its top left corner. Halfway in, the scale is 0.96.
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(scale, scale);
        p.translate(-width() / 2.0, -height() / 2.0);
        p.drawPixmap(0, 0, after_);
        p.restore();
    }
}

void TransitionCanvas::paintSharedAxis_(QPainter& p)
{
    // Forward moves along the reading direction, back against it.
    double dir = reverse_ ? -1.0 : 1.0;
    // Flipped a second time for right to left, so going back there moves the same way as going
    // forward in left to right.
    if (layoutDirection() == Qt::RightToLeft)
        dir = -dir;
    const double out = clamp01(t_ / kSharedAxisOut);
    if (out < 1.0) {
        p.setOpacity(1.0 - out);
        // The shift follows the whole run, not the fade: at 0.3, where the old page vanishes, it
        // has moved 9 of the 30 pixels.
        p.drawPixmap(QPointF(-dir * kSharedAxisShift * t_, 0), before_);
    }
    const double in = clamp01((t_ - kSharedAxisOut) / (1.0 - kSharedAxisOut));
    if (in > 0.0) {
        p.setOpacity(in);
        // The new page starts to show about 21 pixels away and reaches its place exactly at 1.
        p.drawPixmap(QPointF(dir * kSharedAxisShift * (1.0 - t_), 0), after_);
    }
}
