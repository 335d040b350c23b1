/*
 * Wraps a child node or draws a line in two steps: measure() lays the child out and reports a
 * size, and paint() later draws inside the box it is given. Painting reads the child's size(), so
 * layout must come first. A null child is allowed: padding still takes up its insets, while an
 * aligned box measures as empty.
 */
#include "core/print/pdf_box.h"

#include <QPainter>

#include <algorithm>
#include <utility>

PdfPadding::PdfPadding(PdfNodePtr child, QMarginsF insets) : child_(std::move(child)), insets_(insets) {}

PdfNodePtr PdfPadding::vertical(PdfNodePtr child, double top, double bottom)
{
    return std::make_shared<PdfPadding>(std::move(child), QMarginsF(0, top, 0, bottom));
}

QSizeF PdfPadding::measure(const PdfLayoutContext& context, double maxWidth)
{
    // With maxWidth 200 and insets of 10 and 20 the child gets 170; a child 100 wide then makes
    // this box 130.
    const double inner = maxWidth - insets_.left() - insets_.right();
    const QSizeF s = child_ ? child_->layout(context, inner) : QSizeF();
    return QSizeF(std::min(maxWidth, s.width() + insets_.left() + insets_.right()),
                  s.height() + insets_.top() + insets_.bottom());
}

void PdfPadding::paint(QPainter& painter, const QRectF& box) const
{
    if (!child_)
        return;
    const QRectF inner = box.marginsRemoved(insets_);
    // The child gets at least its measured width, and its measured height, so spare height stays
    // blank below it.
    child_->paint(painter, QRectF(inner.left(), inner.top(), std::max(inner.width(), child_->size().width()),
                                  child_->size().height()));
}

double PdfPadding::baseline() const
{
    return insets_.top() + (child_ ? child_->baseline() : 0);
}

PdfAligned::PdfAligned(PdfNodePtr child, PdfAlign align) : child_(std::move(child)), align_(align) {}

PdfNodePtr PdfAligned::centred(PdfNodePtr child)
{
    return std::make_shared<PdfAligned>(std::move(child), PdfAlign::Center);
}

QSizeF PdfAligned::measure(const PdfLayoutContext& context, double maxWidth)
{
    // Reports the child's own width, so alignment shows only when the parent paints into a wider
    // box.
    return child_ ? child_->layout(context, maxWidth) : QSizeF();
}

void PdfAligned::paint(QPainter& painter, const QRectF& box) const
{
    if (!child_)
        return;
    const QSizeF s = child_->size();
    child_->paint(painter, QRectF(pdfAlignedX(box, s.width(), align_, direction()), box.top(), s.width(), s.height()));
}

// A negative thickness becomes 0, which keeps the measured height from going below zero.
PdfRule::PdfRule(double thickness, QColor color) : thickness_(std::max(thickness, 0.0)), color_(color) {}

QSizeF PdfRule::measure(const PdfLayoutContext&, double maxWidth)
{
    return QSizeF(maxWidth, thickness_);
}

void PdfRule::paint(QPainter& painter, const QRectF& box) const
{
    if (thickness_ <= 0 || box.width() <= 0)
        return;
    painter.fillRect(QRectF(box.left(), box.top(), box.width(), thickness_), color_);
}
