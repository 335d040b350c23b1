// Measures on the window's real pixels: how far a pixel is from a colour, and how much of an area
// shows a colour (or a blend of two, for gradients and antialiased edges).
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace display {

// The sum of the differences of the red, green and blue channels, 0 to 765.
int distance(QColor a, QColor b);

// The distance of `c` to the nearest colour between `from` and `to`.
int distanceToBlend(QColor c, QColor from, QColor to);

// The share of the pixels of `area` (every second one, each way) within `tolerance` of the blend
// of `from` and `to`; 0 for an area outside the image. Give `to` = `from` for one colour.
qreal shareNear(const QImage& image, const QRect& area, QColor from, QColor to, int tolerance);

} // namespace display
