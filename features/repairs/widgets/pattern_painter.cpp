/*
 * Paints a pattern in layers: the line first, then the nine dots over it, then the ring on the
 * starting dot. Positions come from `centre`, which lays indices 0 to 8 out row by row, and the
 * sizes of line, dots and halo are multiples of the radius. The object holds only its inputs, so a
 * new one can be made for each paint.
 */
#include "features/repairs/widgets/pattern_painter.h"

#include "ui/theme/app_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <utility>

namespace {

const QColor kStartRing = QColor::fromRgba(0xFFB9E35A);

} // namespace

PatternPainter::PatternPainter(QList<int> dots, double radius, std::optional<QPointF> live)
    : dots_(std::move(dots)), radius_(radius), live_(live)
{}

// For a width of 300, index 5 is column 2, row 1, and its centre is (250, 150).
QPointF PatternPainter::centre(const QSizeF& size, int index)
{
    const double cell = size.width() / 3;
    const int column = index % 3;
    const int row = index / 3;
    return QPointF(column * cell + cell / 2, row * cell + cell / 2);
}

void PatternPainter::paint(QPainter& painter, const QSizeF& size) const
{
    const QColor primary = AppColors::primary;
    const QColor faint = AppColors::faint;
    // Paired with the restore at the end, so the caller's pen, brush and direction come back
    // unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn in plain left-to-right coordinates whatever the layout direction.
    painter.setLayoutDirection(Qt::LeftToRight);

    // Without a touched dot there is no line, even when a live point is set.
    if (!dots_.isEmpty()) {
        QPainterPath path(centre(size, dots_.first()));
        for (qsizetype i = 1; i < dots_.size(); ++i)
            path.lineTo(centre(size, dots_[i]));
        if (live_)
            path.lineTo(*live_);
        QColor line = primary;
        line.setAlphaF(0.75f);
        // The width follows the radius but stays visible on thumbnails: a radius of 10 gives 9, a
        // radius of 2 would give 1.8 and is raised to 2.5.
        QPen pen(line, std::max(0.9 * radius_, 2.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }

    for (int index = 0; index <= 8; ++index) {
        const QPointF c = centre(size, index);
        const bool on = dots_.contains(index);
        painter.setPen(Qt::NoPen);
        if (on) {
            QColor halo = primary;
            halo.setAlphaF(0.12f);
            painter.setBrush(halo);
            painter.drawEllipse(c, 2.3 * radius_, 2.3 * radius_);
            painter.setBrush(primary);
            painter.drawEllipse(c, 1.15 * radius_, 1.15 * radius_);
        } else {
            QColor dot = faint;
            dot.setAlphaF(0.6f);
            painter.setBrush(dot);
            painter.drawEllipse(c, radius_, radius_);
        }
        // The ring has the halo's radius, so it outlines the halo of the first dot.
        if (!dots_.isEmpty() && dots_.first() == index) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(kStartRing, 2.0));
            painter.drawEllipse(c, 2.3 * radius_, 2.3 * radius_);
        }
    }
    painter.restore();
}

bool PatternPainter::shouldRepaint(const PatternPainter& old) const
{
    return !(old.dots_.size() == dots_.size() && old.live_ == live_ && old.dots_ == dots_);
}
