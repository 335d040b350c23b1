// Box shadows and blurs drawn from cached pixmaps: each blurred image is made once per size,
// corner radius, shadow and device pixel ratio, then only blitted.
#pragma once

#include "ui/theme/app_shadows.h"

#include <QImage>
#include <QList>
#include <QMargins>
#include <QRectF>

class QPainter;

class ShadowPainter {
public:
    ShadowPainter() = delete;

    // The shadows of a rounded box `box`, in the order given (first one lowest).
    static void paint(QPainter& painter, const QRectF& box, qreal radius, const QList<BoxShadow>& shadows,
                      qreal opacity = 1.0);
    // How far the shadows reach beyond the box on each side.
    static QMargins extent(const QList<BoxShadow>& shadows);
    // The Gaussian deviation a blur radius stands for.
    static qreal sigmaFor(qreal blurRadius);
    // Blurs `image` in place (premultiplied ARGB) with a Gaussian of deviation `sigma`,
    // approximated by three box passes each way.
    static void gaussianBlur(QImage& image, qreal sigma);
};
