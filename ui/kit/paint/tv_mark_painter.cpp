/*
 * Builds the mark from fixed shapes in design units and lets the painter's transform fit them to
 * the target. `paint` takes the square from `markRect`, scales to it, then fills badge, wrench and
 * dot in that order, each over the one before. `arcToPoint` supplies the round parts of the wrench
 * head, converting end points and a radius into the box and angles Qt expects.
 */
#include "ui/kit/paint/tv_mark_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace {
constexpr qreal kDesign = 512.0;
} // namespace

void TvMarkPainter::arcToPoint(QPainterPath& path, QPointF to, qreal radius, bool largeArc, bool clockwise)
{
    const QPointF from = path.currentPosition();
    // The centre parameterisation of an endpoint arc (circle, no rotation).
    const qreal x1 = (from.x() - to.x()) / 2.0;
    const qreal y1 = (from.y() - to.y()) / 2.0;
    const qreal d2 = x1 * x1 + y1 * y1;
    // Equal end points fix no circle, and the division below would be by zero.
    if (d2 == 0.0)
        return;
    qreal r = std::abs(radius);
    // The squared distance from chord to centre, measured in half chords. For the first arc of
    // `wrenchHead`, d2 is about 624.8 and r is 72, giving about 7.30.
    qreal radicand = (r * r - d2) / d2;
    // The second arc of `wrenchHead` lands here: half its chord is about 25.003, just over its
    // radius of 25, so it becomes a half circle.
    if (radicand < 0) {
        // Too small a radius to reach: the smallest circle that does.
        r = std::sqrt(d2);
        radicand = 0;
    }
    // With y pointing down, a clockwise turn is a growing angle.
    const qreal sign = (largeArc != clockwise) ? 1.0 : -1.0;
    // Two circles pass through both points, one on each side of the chord; the sign picks the one
    // that fits the two flags.
    const qreal coef = sign * std::sqrt(radicand);
    const qreal cxp = coef * y1;
    const qreal cyp = -coef * x1;
    const QPointF centre(cxp + (from.x() + to.x()) / 2.0, cyp + (from.y() + to.y()) / 2.0);
    const qreal a1 = std::atan2((y1 - cyp) / r, (x1 - cxp) / r);
    const qreal a2 = std::atan2((-y1 - cyp) / r, (-x1 - cxp) / r);
    // `atan2` stays within half a turn either way, so the difference can have the wrong direction.
    // The first head arc gives about -40.6 degrees and, being clockwise, becomes 319.4.
    qreal sweep = a2 - a1;
    if (clockwise && sweep < 0)
        sweep += 2 * std::numbers::pi;
    else if (!clockwise && sweep > 0)
        sweep -= 2 * std::numbers::pi;
    // Qt counts angles counter-clockwise on screen, in degrees.
    const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    path.arcTo(box, -a1 * 180.0 / std::numbers::pi, -sweep * 180.0 / std::numbers::pi);
}

QPainterPath TvMarkPainter::badge()
{
    QPainterPath p;
    p.moveTo(216.16, 35);
    // The control point is the sharp corner, which the curve does not reach: its top lies at y
    // 23.5, not 12.
    p.quadTo(256, 12, 295.84, 35);
    p.lineTo(427.47, 111);
    p.quadTo(467.31, 134, 467.31, 180);
    p.lineTo(467.31, 332);
    p.quadTo(467.31, 378, 427.47, 401);
    p.lineTo(295.84, 477);
    p.quadTo(256, 500, 216.16, 477);
    p.lineTo(84.53, 401);
    p.quadTo(44.69, 378, 44.69, 332);
    p.lineTo(44.69, 180);
    p.quadTo(44.69, 134, 84.53, 111);
    p.closeSubpath();
    return p;
}

QPainterPath TvMarkPainter::wrenchHead()
{
    QPainterPath p;
    p.moveTo(387.42, 159.93);
    arcToPoint(p, QPointF(352.07, 124.58), 72, true, true);
    p.lineTo(308.56, 168.08);
    arcToPoint(p, QPointF(343.92, 203.44), 25, false, false);
    p.closeSubpath();
    return p;
}

QPainterPath TvMarkPainter::wrenchHandle()
{
    QPainterPath bar;
    bar.addRoundedRect(QRectF(QPointF(0, -29), QPointF(217.79, 29)), 29, 29);
    QTransform t;
    // The rotation applies to the bar first, then the shift, so its start stays at (322, 190), the
    // centre of the head's large arc, and it runs down to the left to about (168, 344).
    t.translate(322, 190);
    t.rotate(135);
    return t.map(bar);
}

QRectF TvMarkPainter::markRect(const QRectF& area)
{
    const qreal side = std::min(area.width(), area.height());
    // An area of 300 x 200 gives a side of 200, moved in by 50 from the left.
    return QRectF(area.left() + (area.width() - side) / 2.0, area.top() + (area.height() - side) / 2.0, side, side);
}

void TvMarkPainter::paint(QPainter& painter, const QRectF& area) const
{
    const QRectF square = markRect(area);
    if (square.isEmpty())
        return;
    const qreal scale = square.width() / kDesign;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(square.topLeft());
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);

    // Left to right across the box (60, 40)-(452, 472), at its middle height.
    QLinearGradient g(QPointF(60, 256), QPointF(452, 256));
    g.setColorAt(0, QColor::fromRgba(0xFF3FE6A6));
    g.setColorAt(1, QColor::fromRgba(0xFF0F7A52));
    painter.setBrush(g);
    painter.drawPath(badge());

    painter.setBrush(wrenchColor_);
    // Filled separately because the two overlap: joined in one path, the default odd-even rule
    // would leave a hole there.
    painter.drawPath(wrenchHead());
    painter.drawPath(wrenchHandle());

    painter.setBrush(dotColor_);
    painter.drawEllipse(QPointF(176, 190), 31, 31);
    painter.restore();
}

bool TvMarkPainter::shouldRepaint(const TvMarkPainter& previous) const
{
    return previous.wrenchColor_ != wrenchColor_ || previous.dotColor_ != dotColor_;
}
