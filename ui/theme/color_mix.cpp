/*
 * Computes blended and faded colours: mixing alpha 0 and alpha 1 at t = 0.5 gives alpha 0.5, and
 * withOpacity changes only its own copy.
 */
#include "ui/theme/color_mix.h"

QColor mixColor(const QColor& a, const QColor& b, qreal t)
{
    const qreal f = qBound(0.0, t, 1.0);
    const auto channel = [f](float x, float y) { return float(x + (y - x) * f); };
    return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()), channel(a.blueF(), b.blueF()),
                            channel(a.alphaF(), b.alphaF()));
}

QColor withOpacity(QColor c, qreal opacity)
{
    c.setAlphaF(float(qBound(0.0, opacity, 1.0)));
    return c;
}
