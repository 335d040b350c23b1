// Box shadows and blurs drawn from cached pixmaps: each blurred image is made once per size,
// corner radius, shadow and device pixel ratio, then only blitted.
#pragma once

#include "ui/theme/app_shadows.h"

#include <QImage>
#include <QList>
#include <QMargins>
#include <QRectF>
#include <QRegion>

class QPainter;

class ShadowPainter {
public:
    ShadowPainter() = delete;

    // The shadows of a rounded box `box`, in the order given (first one lowest). `hidden` is where
    // the caller paints opaque over them afterwards: they are left out there.
    static void paint(QPainter& painter, const QRectF& box, qreal radius, const QList<BoxShadow>& shadows,
                      qreal opacity = 1.0, const QRegion& hidden = {});
    // The part of a rounded box sure to be covered whole by its own fill, antialiased edges and
    // corners left out.
    static QRegion solidPart(const QRect& box, qreal radius);
    // How far the shadows reach beyond the box on each side.
    static QMargins extent(const QList<BoxShadow>& shadows);
    // The Gaussian deviation a blur radius stands for.
    static qreal sigmaFor(qreal blurRadius);
    // Blurs `image` in place (premultiplied ARGB) with a Gaussian of deviation `sigma`,
    // approximated by three box passes each way.
    static void gaussianBlur(QImage& image, qreal sigma);
};
