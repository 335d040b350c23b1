/*
 * Keeps a node's last layout so that repeated requests for one width and direction are not
 * measured again, and turns a logical alignment into an x coordinate.
 */
#include "core/print/pdf_node.h"

#include <algorithm>

QSizeF PdfNode::layout(const PdfLayoutContext& context, double maxWidth)
{
    // A width of nothing would make every line one character; the smallest box still holds something.
    maxWidth = std::max(maxWidth, 1.0);
    // width_ starts at -1, below any clamped width, so the first call measures.
    if (maxWidth == width_ && context.direction == direction_)
        return size_;
    direction_ = context.direction;
    size_ = measure(context, maxWidth);
    width_ = maxWidth;
    return size_;
}

double pdfAlignedX(const QRectF& box, double width, PdfAlign align, Qt::LayoutDirection direction)
{
    // Content wider than the box gets no free space and starts at its left edge in both
    // directions.
    const double free = std::max(0.0, box.width() - width);
    switch (align) {
    case PdfAlign::Center:
        return box.left() + free / 2;
    case PdfAlign::Start:
        return direction == Qt::RightToLeft ? box.left() + free : box.left();
    case PdfAlign::End:
        return direction == Qt::RightToLeft ? box.left() : box.left() + free;
    }
    return box.left();
}
