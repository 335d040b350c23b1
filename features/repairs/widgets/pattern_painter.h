// Draws a screen-lock pattern: the line through the touched dots (on to the finger while a stroke runs),
// then the nine dots, the touched ones highlighted and the first ringed. The grid is never mirrored: dot 0
// stays at the top left in right-to-left layouts too.
#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>

class QPainter;

class PatternPainter {
public:
    PatternPainter(QList<int> dots, double radius, std::optional<QPointF> live = std::nullopt);

    const QList<int>& dots() const { return dots_; }
    double radius() const { return radius_; }
    const std::optional<QPointF>& live() const { return live_; }

    // The drawing is a square as wide as `size`; the height is not used.
    void paint(QPainter& painter, const QSizeF& size) const;
    // A change of radius alone does not need a repaint.
    bool shouldRepaint(const PatternPainter& old) const;

    static QPointF centre(const QSizeF& size, int index);

private:
    QList<int> dots_;
    double radius_;
    std::optional<QPointF> live_;
};
