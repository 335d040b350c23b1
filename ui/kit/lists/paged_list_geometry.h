// Where everything of a paged list sits, in content coordinates (y grows down the list, x in
// left-to-right terms: the view mirrors it for right-to-left). Constant time per row, so a
// list of any length costs only the rows on screen.
#pragma once

#include <QRect>

#include <utility>

struct PagedListGeometry {
    static constexpr int kRowGap = 10;
    static constexpr int kCellGap = 12;
    static constexpr int kEndSpace = 12;
    static constexpr int kSpinnerSize = 26;
    static constexpr int kSpinnerSpace = 18;
    static constexpr int kSpinnerRow = kSpinnerSize + 2 * kSpinnerSpace;

    int width = 0;
    int viewportHeight = 0;
    int headerHeight = 0;
    int rows = 0;
    // List mode: the height of every row's tile (the gap below it comes on top).
    int tileHeight = 0;
    bool grid = false;
    qreal maxCrossAxisExtent = 260;
    qreal childAspectRatio = 0.78;
    // Grid mode: a fixed cell height in place of the aspect ratio (0 for the ratio), and the gap
    // between cells both ways.
    int cellHeight = 0;
    int cellGap = kCellGap;
    bool spinner = false;
    // Shown instead of rows when there are none; it fills the rest of the height.
    int emptyMinHeight = 0;

    int columns() const;
    QSize cellSize() const;
    int rowLines() const;
    QRect header() const { return QRect(0, 0, width, headerHeight); }
    // The tile of row `i` (without the gap around it).
    QRect tile(int i) const;
    QRect spinnerRow() const;
    QRect empty() const;
    int contentHeight() const;
    // The first and one-past-last rows whose tiles meet the band [top, bottom).
    std::pair<int, int> rowsIn(int top, int bottom) const;
    // The row at a content point, or -1.
    int rowAt(QPoint p) const;

private:
    int rowsEnd_() const;
    int pitch_() const;
};
