// Where the charts put things, kept apart from the painting so that it is checked without a
// window. Every chart lays out left to right, whatever the interface direction.
#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// One period of a trend chart.
struct ChartPoint {
    QString label;
    double value = 0;
    std::optional<double> value2;

    bool operator==(const ChartPoint&) const = default;
};

// The plot of a trend chart of a given size at draw-in progress t (0 to 1).
class TrendGeometry {
public:
    static constexpr double kSide = 8;
    static constexpr double kTop = 18;
    static constexpr double kBottom = 22;
    static constexpr int kMaxDotted = 31;
    static constexpr double kCardWidth = 150;

    TrendGeometry(QSizeF size, const QList<ChartPoint>& points, double t = 1.0);

    int count() const { return n_; }
    // The plot box; never of negative size, so a chart too small to hold one draws flat.
    QRectF plot() const { return QRectF(kSide, kTop, plotW_, plotH_); }
    double lo() const { return lo_; }
    double hi() const { return hi_; }

    double x(int index) const;
    double y(double value) const;
    QPointF point(int index, bool second = false) const;
    double guideY(int k) const { return kTop + k * plotH_ / 3.0; }
    // The zero line's y, only when the scale reaches below zero.
    std::optional<double> zeroY() const;

    bool hasSecond() const { return hasSecond_; }
    bool hasArea() const { return n_ > 1; }
    bool showDots() const { return n_ > 0 && n_ <= kMaxDotted; }

    // The smooth line through the points of a series: each curve leaves and enters its
    // points horizontally.
    QPainterPath line(bool second = false) const;
    // The first series' line closed down to the plot bottom.
    QPainterPath area() const;

    // The point under a pointer at local x; -1 without points.
    int indexAt(double px) const;
    // The left edge of the read-out card of the point at `index`, kept inside the chart.
    double cardLeft(int index) const;

private:
    double value_(int index, bool second) const;

    QList<ChartPoint> points_;
    double width_ = 0;
    double plotW_ = 0;
    double plotH_ = 0;
    double lo_ = 0;
    double hi_ = 1;
    double t_ = 1;
    int n_ = 0;
    bool hasSecond_ = false;
};

// One arc of a donut ring, in degrees clockwise from the top.
struct DonutArc {
    int slice = 0;
    double start = 0;
    double span = 0;
};

class DonutGeometry {
public:
    static constexpr double kGapRadians = 0.03;

    // The ring's thickness for a drawing of side `side`.
    static double thickness(double side) { return 0.14 * side; }
    // The square of the ring's centre line.
    static QRectF ringRect(double side);
    // The full sweep of each slice (its share of 360 degrees at progress t).
    static QList<double> sweeps(const QList<double>& values, double t = 1.0);
    // The arcs to stroke: slices without a sweep are left out; each ends a small gap
    // before the next one starts.
    static QList<DonutArc> arcs(const QList<double>& values, double t = 1.0);
};

class BarGeometry {
public:
    // Each value's share of the largest one, held within 0 and 1.
    static QList<double> fractions(const QList<double>& values);
    // `base` turned toward `toward` by i / n, so the first bar keeps `base`.
    static QColor colorAt(const QColor& base, const QColor& toward, int index, int count);
    static int durationMs(int index) { return 700 + 90 * index; }
};
