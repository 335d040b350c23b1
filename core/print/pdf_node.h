// One piece of a document's content. A node is laid out for a width (measure), then painted, as often as
// needed, into a box at least as large as the size it measured. Sizes are PDF points.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <Qt>

#include <memory>

class PdfTheme;
class QPainter;

// Horizontal placement, relative to the direction of the page: Start is the left in a left-to-right
// page and the right in a right-to-left one.
enum class PdfAlign {
    Start,
    Center,
    End
};

struct PdfLayoutContext {
    const PdfTheme& theme;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

class PdfNode {
public:
    virtual ~PdfNode() = default;

    // Lays the node out for at most `maxWidth` points and gives its size. A node already laid out for the
    // same width and direction keeps that layout, so content shared by several pages is measured once.
    QSizeF layout(const PdfLayoutContext& context, double maxWidth);
    QSizeF size() const { return size_; }

    // Paints into `box` (the node's size or wider), in points.
    virtual void paint(QPainter& painter, const QRectF& box) const = 0;
    // Distance from the top to the first line's baseline, after layout; the bottom for nodes without text.
    virtual double baseline() const { return size_.height(); }

protected:
    virtual QSizeF measure(const PdfLayoutContext& context, double maxWidth) = 0;
    // The direction the node was laid out for.
    Qt::LayoutDirection direction() const { return direction_; }

private:
    QSizeF size_;
    double width_ = -1;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
};

using PdfNodePtr = std::shared_ptr<PdfNode>;

// The x at which content `width` wide starts in `box` when placed `align` under `direction`.
double pdfAlignedX(const QRectF& box, double width, PdfAlign align, Qt::LayoutDirection direction);
