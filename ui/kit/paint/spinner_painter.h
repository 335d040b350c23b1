// The circular busy indicator of the kit: an arc that turns and breathes, drawn from the
// time alone, so any widget that repaints on a frame timer can show it.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

class SpinnerPainter {
public:
    SpinnerPainter() = delete;

    // One turn of the head and tail takes this long; the whole pattern repeats after it.
    static constexpr int kCycleMs = 1333;

    static void paint(QPainter& painter, const QRectF& rect, qreal stroke, const QColor& color, qint64 elapsedMs);
};
