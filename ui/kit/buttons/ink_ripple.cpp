/*
 * Draws a press ripple from stored state and two clocks instead of per-frame values: paint() works
 * out the radius from the time since the press and the ink from the time since the release.
 * press() begins the spread, release() the fade, and frame_ repaints the host until active() turns
 * false. The host calls paint() from its own painting.
 */
#include "ui/kit/buttons/ink_ripple.h"

#include "ui/theme/motion.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <cmath>

InkRipple::InkRipple(QWidget* host) : QObject(host), host_(host)
{
    frame_.setInterval(16);
    connect(&frame_, &QTimer::timeout, this, [this] {
        // The update below still follows the stop, so a last repaint wipes the faded ink.
        if (!active())
            frame_.stop();
        host_->update();
    });
}

void InkRipple::press(const QPointF& at)
{
    at_ = at;
    down_ = true;
    fading_ = false;
    pressClock_.start();
    if (Motion::on())
        frame_.start();
    host_->update();
}

void InkRipple::release()
{
    if (!down_)
        return;
    down_ = false;
    fading_ = true;
    releaseClock_.start();
    if (Motion::on())
        frame_.start();
    else
        fading_ = false;
    host_->update();
}

void InkRipple::cancel()
{
    down_ = false;
    fading_ = false;
    frame_.stop();
    host_->update();
}

bool InkRipple::active() const
{
    return down_ || (fading_ && releaseClock_.isValid() && releaseClock_.elapsed() < kFadeMs);
}

void InkRipple::paint(QPainter& painter, const QPainterPath& shape, const QColor& color) const
{
    if (!active())
        return;
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    if (!Motion::on()) {
        painter.setBrush(color);
        painter.drawPath(shape);
        painter.restore();
        return;
    }
    const QRectF box = shape.boundingRect();
    // Distance from the press to the farthest corner, so the full circle covers the box: a press
    // at (10, 10) in a 100 by 40 box gives hypot(90, 30), about 95.
    const qreal reach = std::hypot(std::max(at_.x() - box.left(), box.right() - at_.x()),
                                   std::max(at_.y() - box.top(), box.bottom() - at_.y()));
    const qreal spread = std::min<qreal>(1.0, pressClock_.elapsed() / qreal(kSpreadMs));
    const qreal eased = 1.0 - std::pow(1.0 - spread, 3);
    qreal alpha = 1.0;
    if (fading_ && !down_)
        alpha = std::max<qreal>(0.0, 1.0 - releaseClock_.elapsed() / qreal(kFadeMs));
    QColor ink = color;
    ink.setAlphaF(float(color.alphaF() * alpha));
    painter.setBrush(ink);
    const qreal r = reach * (0.3 + 0.7 * eased);
    painter.drawEllipse(at_, r, r);
    painter.restore();
}
