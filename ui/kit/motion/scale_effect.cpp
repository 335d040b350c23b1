/*
 * Paints the source widget through a pixmap scaled about its centre, and widens the effect's
 * bounds to match when the scale is above 1.
 */
#include "ui/kit/motion/scale_effect.h"

#include <QPainter>

ScaleEffect::ScaleEffect(QObject* parent) : QGraphicsEffect(parent) {}

void ScaleEffect::setScale(qreal scale)
{
    if (qFuzzyCompare(scale, scale_))
        return;
    scale_ = scale;
    updateBoundingRect();
    update();
}

QRectF ScaleEffect::boundingRectFor(const QRectF& rect) const
{
    // A shrunken picture still fits the plain rect. At 1.1 a 100 by 40 widget needs 110 by 44,
    // which is 5 more on each side and 2 above and below.
    if (scale_ <= 1.0)
        return rect;
    const QSizeF size = rect.size() * scale_;
    return QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void ScaleEffect::draw(QPainter* painter)
{
    if (qFuzzyCompare(scale_, 1.0)) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    const QRectF at(offset, source.deviceIndependentSize());
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->translate(at.center());
    painter->scale(scale_, scale_);
    painter->translate(-at.center());
    painter->drawPixmap(at.topLeft(), source);
    painter->restore();
}
