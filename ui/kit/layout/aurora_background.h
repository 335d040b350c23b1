// The dark green background with a faint lime glow at the top right (in every language),
// behind the sign-in, splash, update and maintenance screens and the shell.
#pragma once

#include "ui/kit/layout/single_child_host.h"

#include <QPixmap>

class AuroraBackground : public SingleChildHost {
    Q_OBJECT
public:
    explicit AuroraBackground(QWidget* child = nullptr, qreal intensity = 1.0, QWidget* parent = nullptr);

    // The centre and radius of the glow for an area of `size`.
    static QPointF glowCentre(const QSize& size);
    static qreal glowRadius(const QSize& size);
    // Paints the background into `rect` (also used by views that draw it themselves).
    static void paintBackground(QPainter& painter, const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal intensity_;
    QPixmap cache_;
    QString cacheKey_;
};
