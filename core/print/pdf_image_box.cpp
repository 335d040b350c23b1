/*
 * Sizes a picture from its maximum height, then narrows it if the width runs out, and paints it at
 * that measured size in the box's top left corner.
 */
#include "core/print/pdf_image_box.h"

#include <QPainter>

#include <algorithm>
#include <utility>

PdfImageBox::PdfImageBox(QImage image, double maxHeight) : image_(std::move(image)), maxHeight_(maxHeight) {}

QSizeF PdfImageBox::measure(const PdfLayoutContext&, double maxWidth)
{
    if (image_.isNull() || image_.width() <= 0 || image_.height() <= 0 || maxHeight_ <= 0)
        return QSizeF(0, 0);
    const double aspect = double(image_.width()) / image_.height();
    double h = maxHeight_;
    double w = h * aspect;
    // A 400 by 100 image with maxHeight_ 50 wants 200 by 50; given a width of 120 it becomes 120
    // by 30.
    if (w > maxWidth) {
        w = maxWidth;
        h = w / aspect;
    }
    return QSizeF(w, h);
}

void PdfImageBox::paint(QPainter& painter, const QRectF& box) const
{
    const QSizeF s = size();
    if (s.width() <= 0 || s.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(box.topLeft(), s), image_);
    painter.restore();
}
