#include "ui/kit/paint/spinner_painter.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPen>

#include <cmath>

void SpinnerPainter::paint(QPainter& painter, const QRectF& rect, qreal stroke, const QColor& color, qint64 elapsedMs)
{
    // The head runs ahead in the first half of a cycle and the tail catches up in the second,
    // while the whole arc keeps turning: the arc grows to 270 degrees and shrinks to 10.
    // Starts at the long arc, so even the first frame reads as a spinner.
    elapsedMs += kCycleMs / 2;
    const qreal cycle = qreal(elapsedMs % (kCycleMs * 4)) / kCycleMs; // 0..4
    const qreal within = cycle - std::floor(cycle);
    const QEasingCurve ease(QEasingCurve::InOutCubic);
    const qreal head = ease.valueForProgress(std::min(within * 2.0, 1.0));
    const qreal tail = ease.valueForProgress(std::max(within * 2.0 - 1.0, 0.0));
    const qreal sweep = 10.0 + 260.0 * (head - tail);
    const qreal start = cycle * 90.0 + qreal(elapsedMs % 1568) / 1568.0 * 360.0 + tail * 260.0;

    const qreal inset = stroke / 2.0;
    const QRectF r = rect.adjusted(inset, inset, -inset, -inset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, stroke);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Qt angles run counter-clockwise from three o'clock in 1/16 degrees; the spinner turns clockwise.
    painter.drawArc(r, int((90.0 - start) * 16.0), int(-sweep * 16.0));
    painter.restore();
}
