// A colour part way between two colours, for looks that ease from one state to another.
#pragma once

#include <QColor>
#include <QtGlobal>

// `a` at t = 0, `b` at t = 1; red, green, blue and alpha each move linearly between the two,
// kept at QColor's own 16-bit precision rather than rounded to 8 bits, so a slow fade does not
// step. t is clamped to 0..1: past the ends QColor::fromRgbF would give an extended-range or
// invalid colour.
QColor mixColor(const QColor& a, const QColor& b, qreal t);

// `c` with its alpha replaced by `opacity` (0 to 1): a tint of a colour over what lies under it.
QColor withOpacity(QColor c, qreal opacity);
