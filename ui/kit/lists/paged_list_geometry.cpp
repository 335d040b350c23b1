/*
 * Derives every rectangle of a paged list from plain fields and caches nothing, so a changed field
 * counts from the next call. The column count sets the cell size, and one vertical pitch then
 * places the tiles, the spinner row and the end of the content. Finding rows by position divides
 * by that same pitch, so placing and hit testing have to change together.
 */
#include "ui/kit/lists/paged_list_geometry.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

int PagedListGeometry::columns() const
{
    if (!grid)
        return 1;
    const qreal extent = qMax<qreal>(1, maxCrossAxisExtent);
    return qMax(1, int(std::ceil(qreal(width) / (extent + cellGap))));
}

QSize PagedListGeometry::cellSize() const
{
    if (!grid)
        return QSize(width, tileHeight);
    const int n = columns();
    // Width 800, extent 260 and gap 12 give ceil(800 / 272) = 3 columns, so w is (800 - 24) / 3 =
    // 258.67: cells 258 wide and, at ratio 0.78, 332 high.
    const qreal w = qMax<qreal>(0, (qreal(width) - cellGap * (n - 1)) / n);
    const qreal ratio = childAspectRatio > 0 ? childAspectRatio : 1;
    return QSize(int(w), cellHeight > 0 ? cellHeight : int(std::round(w / ratio)));
}

int PagedListGeometry::rowLines() const
{
    const int n = columns();
    return rows <= 0 ? 0 : (rows + n - 1) / n;
}

int PagedListGeometry::pitch_() const
{
    return grid ? cellSize().height() + cellGap : tileHeight + kRowGap;
}

QRect PagedListGeometry::tile(int i) const
{
    if (i < 0 || i >= rows)
        return {};
    if (!grid)
        return QRect(0, headerHeight + i * pitch_(), width, tileHeight);
    const int n = columns();
    const QSize cell = cellSize();
    const int col = i % n;
    const int line = i / n;
    // Columns are placed by the unrounded width, so the fraction cut from each cell does not add
    // up along the line.
    const qreal w = (qreal(width) - cellGap * (n - 1)) / n;
    const int x = int(std::round(col * (w + cellGap)));
    return QRect(x, headerHeight + line * pitch_(), cell.width(), cell.height());
}

int PagedListGeometry::rowsEnd_() const
{
    if (rows <= 0)
        return headerHeight;
    if (!grid)
        return headerHeight + rows * pitch_();
    // The last line of cells carries no gap below it; the list's own spacing follows.
    return headerHeight + rowLines() * pitch_() - cellGap;
}

QRect PagedListGeometry::spinnerRow() const
{
    if (!spinner || rows <= 0)
        return {};
    return QRect(0, rowsEnd_(), width, kSpinnerRow);
}

QRect PagedListGeometry::empty() const
{
    if (rows > 0)
        return {};
    const int rest = viewportHeight - headerHeight - kEndSpace;
    return QRect(0, headerHeight, width, qMax(emptyMinHeight, rest));
}

int PagedListGeometry::contentHeight() const
{
    if (rows <= 0)
        return empty().bottom() + 1 + kEndSpace;
    return rowsEnd_() + (spinner ? kSpinnerRow : 0) + kEndSpace;
}

std::pair<int, int> PagedListGeometry::rowsIn(int top, int bottom) const
{
    if (rows <= 0 || bottom <= headerHeight || pitch_() <= 0)
        return {0, 0};
    const int n = columns();
    const int from = qMax(0, (top - headerHeight) / pitch_());
    // Rounds up, so a row cut by the lower edge counts. With no header and pitch 70, the band 65
    // to 150 gives rows 0 to 2, even if row 0's tile ends at 60; hence the exact test in rowAt().
    const int to = (bottom - headerHeight + pitch_() - 1) / pitch_();
    return {qMin(rows, from * n), qMin(rows, to * n)};
}

int PagedListGeometry::rowAt(QPoint p) const
{
    const auto [from, to] = rowsIn(p.y(), p.y() + 1);
    for (int i = from; i < to; ++i) {
        if (tile(i).contains(p))
            return i;
    }
    return -1;
}
