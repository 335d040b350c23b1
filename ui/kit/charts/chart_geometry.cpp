/*
 * Turns chart data into coordinates, paths and angles without painting. TrendGeometry fixes its
 * plot box and value scale in the constructor, and its other methods derive from these through x()
 * and y(). The donut and bar helpers are stateless and turn values into shares, of the total for a
 * donut and of the largest value for bars.
 */
#include "ui/kit/charts/chart_geometry.h"

#include "ui/theme/color_mix.h"

#include <algorithm>
#include <cmath>

TrendGeometry::TrendGeometry(QSizeF size, const QList<ChartPoint>& points, double t)
    : points_(points), width_(size.width()), t_(t), n_(int(points.size()))
{
    // A chart narrower than its margins (or lower than them) gets an empty plot rather than
    // a negative one, which would flip the drawing and divide by zero when hit-testing.
    plotW_ = std::max(0.0, size.width() - 2 * kSide);
    plotH_ = std::max(0.0, size.height() - kTop - kBottom);

    // Both ends start at 0, so the scale includes zero: values from 5 to 20 give 0 to 20, and
    // values from -5 to -2 give -5 to 0.
    double lo = 0;
    double hi = 0;
    for (const ChartPoint& p : points_) {
        lo = std::min(lo, p.value);
        hi = std::max(hi, p.value);
        if (p.value2) {
            hasSecond_ = true;
            lo = std::min(lo, *p.value2);
            hi = std::max(hi, *p.value2);
        }
    }
    // With all values zero the scale becomes 0 to 1, which keeps y() from dividing by zero.
    if (hi == lo)
        hi = lo + 1;
    lo_ = lo;
    hi_ = hi;
}

double TrendGeometry::x(int index) const
{
    if (n_ <= 1)
        return kSide + plotW_ / 2;
    return kSide + plotW_ * index / (n_ - 1);
}

double TrendGeometry::y(double value) const
{
    // Heights are measured up from the plot bottom and multiplied by t_. In a plot 200 high with a
    // scale of 0 to 20, the value 10 lies at y 118 when t_ is 1, and at 168 when it is 0.5.
    return kTop + plotH_ - (value - lo_) / (hi_ - lo_) * plotH_ * t_;
}

double TrendGeometry::value_(int index, bool second) const
{
    const ChartPoint& p = points_.at(index);
    // A missing second value counts as 0, which the scale includes, so the line stays inside the
    // plot.
    return second ? p.value2.value_or(0.0) : p.value;
}

QPointF TrendGeometry::point(int index, bool second) const
{
    return QPointF(x(index), y(value_(index, second)));
}

std::optional<double> TrendGeometry::zeroY() const
{
    if (lo_ < 0)
        return y(0);
    return std::nullopt;
}

QPainterPath TrendGeometry::line(bool second) const
{
    QPainterPath path;
    if (n_ == 0)
        return path;
    path.moveTo(point(0, second));
    for (int i = 1; i < n_; ++i) {
        const QPointF a = point(i - 1, second);
        const QPointF b = point(i, second);
        // Both control points share the middle x and take the height of their own end, so the
        // curve never rises above or falls below its two points.
        const double mid = (a.x() + b.x()) / 2;
        path.cubicTo(QPointF(mid, a.y()), QPointF(mid, b.y()), b);
    }
    return path;
}

QPainterPath TrendGeometry::area() const
{
    QPainterPath path = line(false);
    if (n_ < 2)
        return QPainterPath();
    const double bottom = kTop + plotH_;
    path.lineTo(x(n_ - 1), bottom);
    path.lineTo(kSide, bottom);
    path.closeSubpath();
    return path;
}

int TrendGeometry::indexAt(double px) const
{
    if (n_ == 0)
        return -1;
    if (n_ == 1)
        return 0;
    const double step = plotW_ / (n_ - 1);
    // Without plot width every point stands at the same x: the first one is the nearest.
    if (!(step > 0) || !std::isfinite(px))
        return 0;
    // Rounds to the nearest point: with a step of 100, px 170 gives 1.62 and so index 2. Clamping
    // before the cast keeps far-off positions within the int range.
    const double raw = std::round((px - kSide) / step);
    return int(std::clamp(raw, 0.0, double(n_ - 1)));
}

double TrendGeometry::cardLeft(int index) const
{
    // Held at 0 or more, because std::clamp needs its upper bound not to be below the lower one.
    const double maxLeft = std::max(0.0, width_ - kCardWidth);
    return std::clamp(x(index) - kCardWidth / 2, 0.0, maxLeft);
}

QRectF DonutGeometry::ringRect(double side)
{
    // A stroke spreads to both sides of its line, so half the thickness is kept free: a side of
    // 100 gives an inset of 7 and a square of 86.
    const double inset = thickness(side) / 2;
    return QRectF(inset, inset, side - 2 * inset, side - 2 * inset);
}

QList<double> DonutGeometry::sweeps(const QList<double>& values, double t)
{
    double total = 0;
    // Sizes are taken without sign, so -25 and 75 get 90 and 270 degrees.
    for (double v : values)
        total += std::abs(v);
    QList<double> out;
    out.reserve(values.size());
    for (double v : values)
        out.append(total > 0 ? std::abs(v) / total * 360.0 * t : 0.0);
    return out;
}

QList<DonutArc> DonutGeometry::arcs(const QList<double>& values, double t)
{
    constexpr double kGapDegrees = kGapRadians * 180.0 / M_PI;
    const QList<double> all = sweeps(values, t);
    QList<DonutArc> out;
    double start = 0;
    for (int i = 0; i < all.size(); ++i) {
        const double sweep = all.at(i);
        if (!(sweep > 0))
            continue;
        // The gap, about 1.72 degrees, shortens the span but not the step to the next start. i
        // stays the index in the input, so skipped slices do not shift the others.
        out.append(DonutArc{i, start, std::max(0.0, sweep - kGapDegrees)});
        start += sweep;
    }
    return out;
}

QList<double> BarGeometry::fractions(const QList<double>& values)
{
    double top = 0;
    // Starting from 0 means negative values never set the top: 50, 100 and -20 become 0.5, 1 and
    // 0.
    for (double v : values)
        top = std::max(top, v);
    QList<double> out;
    out.reserve(values.size());
    for (double v : values)
        out.append(top > 0 ? std::clamp(v / top, 0.0, 1.0) : 0.0);
    return out;
}

QColor BarGeometry::colorAt(const QColor& base, const QColor& toward, int index, int count)
{
    // Dividing by the count and not by the last index means four bars get 0, 0.25, 0.5 and 0.75,
    // short of the full second colour.
    return mixColor(base, toward, count > 0 ? double(index) / count : 0.0);
}
