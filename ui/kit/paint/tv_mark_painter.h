// Paints the product's mark (a rounded hexagon badge with a wrench and a dot) into any
// rectangle: a 512 x 512 design square scaled to the smaller side and centred.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

class TvMarkPainter {
public:
    static constexpr quint32 kWrench = 0xFF06231A;
    static constexpr quint32 kDot = 0xFFEAFFF6;

    explicit TvMarkPainter(QColor wrenchColor = QColor::fromRgba(kWrench), QColor dotColor = QColor::fromRgba(kDot))
        : wrenchColor_(wrenchColor), dotColor_(dotColor)
    {}

    QColor wrenchColor() const { return wrenchColor_; }
    QColor dotColor() const { return dotColor_; }

    void paint(QPainter& painter, const QRectF& area) const;
    // Whether a view that held `previous` has to paint again with this one.
    bool shouldRepaint(const TvMarkPainter& previous) const;

    // The square the design lands in for a paint area.
    static QRectF markRect(const QRectF& area);
    // The shapes in design units (0..512).
    static QPainterPath badge();
    static QPainterPath wrenchHead();
    static QPainterPath wrenchHandle();

    // An arc in the manner of a path's "arc to point": a circle of `radius` from the path's
    // current point to `to`, the large or the small way, turning clockwise on screen or not.
    static void arcToPoint(QPainterPath& path, QPointF to, qreal radius, bool largeArc, bool clockwise);

private:
    QColor wrenchColor_;
    QColor dotColor_;
};
