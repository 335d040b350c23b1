// Draws a widget scaled about its centre, for a short scale switch or a pulse; at scale 1 the
// widget draws as it is. The room a scale above 1 takes beyond the widget is the caller's to leave.
#pragma once

#include <QGraphicsEffect>

class ScaleEffect : public QGraphicsEffect {
    Q_OBJECT
    Q_PROPERTY(qreal scale READ scale WRITE setScale)
public:
    explicit ScaleEffect(QObject* parent = nullptr);

    qreal scale() const { return scale_; }
    void setScale(qreal scale);

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    qreal scale_ = 1.0;
};
