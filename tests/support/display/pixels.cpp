/*
 * Rates how much of an image shows a colour: shareNear samples the clipped area, distanceToBlend
 * compares each sampled pixel with steps along the blend, and distance adds up the channel
 * differences.
 */
#include "tests/support/display/pixels.h"

#include <algorithm>
#include <cstdlib>

namespace display {

int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

int distanceToBlend(QColor c, QColor from, QColor to)
{
    int best = distance(c, from);
    // Together with `from`, the sixteen steps include both ends: i = 8 is halfway, i = 16 is `to`
    // itself.
    for (int i = 1; i <= 16; ++i) {
        const qreal t = i / 16.0;
        const QColor mix = QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                                            from.greenF() + (to.greenF() - from.greenF()) * t,
                                            from.blueF() + (to.blueF() - from.blueF()) * t);
        best = std::min(best, distance(c, mix));
    }
    return best;
}

qreal shareNear(const QImage& image, const QRect& area, QColor from, QColor to, int tolerance)
{
    const QRect in = area.intersected(image.rect());
    // Past this check at least the top left pixel is counted, so the division below never meets
    // zero.
    if (in.isEmpty())
        return 0;
    int near = 0, all = 0;
    for (int y = in.top(); y <= in.bottom(); y += 2) {
        for (int x = in.left(); x <= in.right(); x += 2) {
            ++all;
            if (distanceToBlend(image.pixelColor(x, y), from, to) <= tolerance)
                ++near;
        }
    }
    return qreal(near) / all;
}

} // namespace display
