/*
 * Divides a width among columns, takes row heights from the cells laid out in them, and paints a
 * run of rows with its grid. measure() fills the column widths and row heights that painting
 * reads, so layout has to come first. Painting changes neither, so one layout serves several
 * paintRows() calls for different row ranges.
 */
#include "core/print/pdf_table.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// Wide enough that a cell laid out for it never wraps: its natural width.
constexpr double kUnbounded = 1e6;

} // namespace

// rows_ is declared before headingRows_, so the clamp sees the filled member. It keeps the heading
// count within the rows that exist, which lets paintRows() index them unchecked.
PdfTable::PdfTable(QList<double> weights, QList<PdfTableRow> rows, PdfTableStyle style, int headingRows,
                   bool repeatHeading)
    : weights_(std::move(weights)),
      rows_(std::move(rows)),
      style_(std::move(style)),
      headingRows_(std::clamp(headingRows, 0, int(rows_.size()))),
      repeatHeading_(repeatHeading)
{}

QSizeF PdfTable::measure(const PdfLayoutContext& context, double maxWidth)
{
    const qsizetype n = weights_.size();
    const double padX = style_.cellPadding.left() + style_.cellPadding.right();
    const double padY = style_.cellPadding.top() + style_.cellPadding.bottom();
    widths_ = QList<double>(n, 0.0);
    heights_ = QList<double>(rows_.size(), 0.0);
    if (n == 0)
        return QSizeF(maxWidth, 0);

    QList<double> natural(n, 0.0);
    double weightTotal = 0;
    double naturalTotal = 0;
    for (qsizetype c = 0; c < n; ++c) {
        // Weighted columns ignore their natural width; they share what the content-sized ones
        // leave.
        if (weights_[c] > 0) {
            weightTotal += weights_[c];
            continue;
        }
        double widest = 0;
        for (PdfTableRow& row : rows_) {
            if (c < row.cells.size() && row.cells[c])
                widest = std::max(widest, row.cells[c]->layout(context, kUnbounded).width());
        }
        natural[c] = widest + padX;
        naturalTotal += natural[c];
    }
    // Content-sized columns keep their proportions; only when none carries a weight do they grow
    // to fill the width, else the weighted ones take what is left.
    const double forContent = weightTotal > 0 ? std::min(naturalTotal, maxWidth) : maxWidth;
    // With 300 points, weights 0, 1, 2 and a natural width of 60, the columns get 60, 80 and 160.
    // With two weights of 0 and natural widths of 50 and 100, they grow to 100 and 200.
    const double left = std::max(0.0, maxWidth - forContent);
    // The last branch serves columns with no weight, content or padding: they split the width
    // evenly.
    for (qsizetype c = 0; c < n; ++c) {
        if (weights_[c] > 0)
            widths_[c] = left * weights_[c] / weightTotal;
        else if (naturalTotal > 0)
            widths_[c] = forContent * natural[c] / naturalTotal;
        else if (weightTotal <= 0)
            widths_[c] = maxWidth / double(n);
    }

    for (qsizetype r = 0; r < rows_.size(); ++r) {
        double tallest = 0;
        PdfTableRow& row = rows_[r];
        for (qsizetype c = 0; c < std::min(n, row.cells.size()); ++c) {
            // This layout for the final width replaces the unbounded one, so each cell's size() is
            // the one painting needs. The floor of 1 covers columns no wider than their padding.
            if (row.cells[c])
                tallest = std::max(tallest, row.cells[c]->layout(context, std::max(1.0, widths_[c] - padX)).height());
        }
        // A row without content is still as tall as its padding.
        heights_[r] = tallest + padY;
    }
    return QSizeF(maxWidth, std::accumulate(heights_.cbegin(), heights_.cend(), 0.0));
}

void PdfTable::paint(QPainter& painter, const QRectF& box) const
{
    paintRows(painter, box, headingRows_, int(rows_.size()), true);
}

void PdfTable::paintRows(QPainter& painter, const QRectF& box, int first, int last, bool withHeading) const
{
    QList<int> shown;
    if (withHeading) {
        for (int r = 0; r < headingRows_; ++r)
            shown.append(r);
    }
    // Heading rows are left out of the range, so they are not drawn twice: with two of them, [0,
    // 5) gives rows 2, 3 and 4.
    for (int r = std::max(first, headingRows_); r < std::min(last, int(rows_.size())); ++r)
        shown.append(r);
    if (shown.isEmpty() || widths_.isEmpty())
        return;

    const bool rtl = direction() == Qt::RightToLeft;
    const double tableWidth = std::accumulate(widths_.cbegin(), widths_.cend(), 0.0);
    const double start = rtl ? box.left() + box.width() : box.left();
    // The left edge of each column, column 0 at the start of the page's direction.
    QList<double> lefts;
    // Right to left, a box from 0 to 100 with widths 30 and 70 gives left edges 70 and 0.
    double x = start;
    for (double w : widths_) {
        lefts.append(rtl ? x - w : x);
        x = rtl ? x - w : x + w;
    }
    const double tableLeft = rtl ? start - tableWidth : start;

    painter.save();
    double y = box.top();
    for (int r : shown) {
        const PdfTableRow& row = rows_[r];
        const double h = heights_[r];
        if (row.fill)
            painter.fillRect(QRectF(tableLeft, y, tableWidth, h), *row.fill);
        for (qsizetype c = 0; c < std::min(widths_.size(), row.cells.size()); ++c) {
            const PdfNodePtr& cell = row.cells[c];
            if (!cell)
                continue;
            // The cell sits at the top of its row, in a box never smaller than its measured size,
            // as paint() requires.
            const QRectF inner = QRectF(lefts[c], y, widths_[c], h).marginsRemoved(style_.cellPadding);
            cell->paint(painter, QRectF(inner.left(), inner.top(), std::max(inner.width(), cell->size().width()),
                                        cell->size().height()));
        }
        y += h;
    }

    // The grid comes after all rows, since a fill would cover the half of a line that reaches into
    // its row.
    if (style_.lineWidth > 0) {
        QPen pen(style_.lineColor, style_.lineWidth);
        // Square caps run half a line width past the ends, which closes the outer corners.
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        double lineY = box.top();
        painter.drawLine(QLineF(tableLeft, lineY, tableLeft + tableWidth, lineY));
        for (int r : shown) {
            lineY += heights_[r];
            painter.drawLine(QLineF(tableLeft, lineY, tableLeft + tableWidth, lineY));
        }
        // lineY is now the bottom of the last row shown. In both directions lefts holds every
        // vertical edge but the rightmost, which is drawn after the loop.
        for (double edge : lefts)
            painter.drawLine(QLineF(edge, box.top(), edge, lineY));
        painter.drawLine(QLineF(tableLeft + tableWidth, box.top(), tableLeft + tableWidth, lineY));
    }
    painter.restore();
}
