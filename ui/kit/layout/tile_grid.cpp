/*
 * Places tiles row by row in equal columns whose number depends on the width, and reports the
 * height this takes. Shape turns a width into columns and cell width; heightForWidth and place_
 * both start from those figures, so the height asked for matches the placement. Tiles are held by
 * weak pointers and the calculations run over live_(), so a deleted tile leaves no gap. Adding or
 * removing a tile, a resize and a tile's own layout request all lead back to place_.
 */
#include "ui/kit/layout/tile_grid.h"

#include <QChildEvent>
#include <QEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

int tileHeight(const QWidget* tile, int width)
{
    const int wanted = tile->hasHeightForWidth() ? tile->heightForWidth(width) : tile->sizeHint().height();
    return std::max({wanted, tile->minimumHeight(), 0});
}

} // namespace

// The reached step with the largest fromWidth wins, whatever the order of the list. With steps 900
// for 4 columns and 600 for 3, a width of 1000 takes 4, and the later 600 does not replace it. The
// floor of 1 keeps callers from dividing by zero.
int TileGrid::Shape::columnsAt(int width) const
{
    int out = columns;
    int reached = -1;
    for (const Step& step : steps) {
        if (width >= step.fromWidth && step.fromWidth > reached) {
            reached = step.fromWidth;
            out = step.columns;
        }
    }
    return std::max(1, out);
}

qreal TileGrid::Shape::cellWidth(int width) const
{
    const int cols = columnsAt(width);
    // Three columns with a gap of 16 in a width of 400 give (400 - 32) / 3, about 122.67. The
    // fraction is kept and rounded only when tiles are placed.
    return std::max<qreal>(0, (width - gap * (cols - 1)) / qreal(cols));
}

TileGrid::TileGrid(Shape shape, QWidget* parent) : QWidget(parent), shape_(std::move(shape))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TileGrid::addTile(QWidget* tile)
{
    tile->setParent(this);
    tiles_ << tile;
    tile->show();
    updateGeometry();
    place_();
}

void TileGrid::clear()
{
    const QList<QWidget*> tiles = live_();
    // Emptied before the deletion, because each deleted tile sends ChildRemoved, which runs place_
    // over whatever the list still holds.
    tiles_.clear();
    qDeleteAll(tiles);
    updateGeometry();
}

QWidget* TileGrid::tile(int index) const
{
    return index >= 0 && index < tiles_.size() ? tiles_.at(index).data() : nullptr;
}

QList<QWidget*> TileGrid::live_() const
{
    QList<QWidget*> out;
    for (const QPointer<QWidget>& tile : tiles_) {
        if (tile)
            out << tile.data();
    }
    return out;
}

QList<int> TileGrid::rowHeights_(int width) const
{
    const QList<QWidget*> tiles = live_();
    const int cols = shape_.columnsAt(width);
    const qreal cell = shape_.cellWidth(width);
    // Rounds up, so a last row that is only partly filled counts: 7 tiles in 3 columns make (7 +
    // 2) / 3 = 3 rows.
    QList<int> rows((tiles.size() + cols - 1) / cols, 0);
    for (int i = 0; i < tiles.size(); ++i) {
        int& row = rows[i / cols];
        // Measured at the cell width rounded down; place_ never makes a tile narrower than that,
        // so wrapped text does not need more height than its row has.
        row = std::max(row, tileHeight(tiles.at(i), int(std::floor(cell))));
    }
    return rows;
}

int TileGrid::heightForWidth(int width) const
{
    const int tiles = int(live_().size());
    if (tiles == 0)
        return 0;
    const int cols = shape_.columnsAt(width);
    const int rows = (tiles + cols - 1) / cols;
    if (shape_.rows == Rows::Square) {
        const qreal side = shape_.cellWidth(width);
        // Rounded up so that the last row fits: 4 tiles in 3 columns at width 400 and gap 16 need
        // 2 * 122.67 + 16 = 261.33, hence 262.
        return int(std::ceil(rows * side + (rows - 1) * shape_.gap));
    }
    int total = shape_.gap * (rows - 1);
    for (int h : rowHeights_(width))
        total += h;
    return total;
}

QSize TileGrid::sizeHint() const
{
    const int w = width() > 0 ? width() : 400;
    return {w, heightForWidth(w)};
}

QSize TileGrid::minimumSizeHint() const
{
    return {0, 0};
}

bool TileGrid::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // A tile asked for another size (a text changed with the language, say).
        updateGeometry();
        place_();
        break;
    case QEvent::ChildRemoved: {
        // A tile deleted or taken away leaves no hole.
        const QObject* gone = static_cast<QChildEvent*>(event)->child();
        // A destroyed tile may already read as null, while one moved to another parent is still
        // alive and is found by its address. The address is only compared, since the object may be
        // in the middle of its destruction.
        tiles_.removeIf([gone](const QPointer<QWidget>& tile) { return !tile || tile.data() == gone; });
        updateGeometry();
        place_();
        break;
    }
    case QEvent::LayoutDirectionChange:
        place_();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TileGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place_();
    // A change of column count changes the height the grid needs.
    if (height() != heightForWidth(width()))
        updateGeometry();
}

void TileGrid::place_()
{
    const QList<QWidget*> tiles = live_();
    const int cols = shape_.columnsAt(width());
    const qreal cell = shape_.cellWidth(width());
    const QList<int> heights = shape_.rows == Rows::Tallest ? rowHeights_(width()) : QList<int>();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    qreal top = 0;
    for (int i = 0; i < tiles.size(); ++i) {
        const int row = i / cols;
        int col = i % cols;
        // Mirrors the column, so that of three columns the first tile takes the rightmost.
        if (rtl)
            col = cols - 1 - col;
        if (shape_.rows == Rows::Square) {
            const QRectF box(col * (cell + shape_.gap), row * (cell + shape_.gap), cell, cell);
            tiles.at(i)->setGeometry(box.toRect());
            continue;
        }
        // Moves down at the first tile of each later row, by the height of the row just finished.
        if (i > 0 && i % cols == 0)
            top += heights.at(row - 1) + shape_.gap;
        // Both edges are rounded from exact positions, so errors do not add up: with cells of
        // 122.67 and gap 16 the columns span 0 to 123, 139 to 261 and 277 to 400, ending exactly
        // at the grid's edge.
        const int left = int(std::round(col * (cell + shape_.gap)));
        const int right = int(std::round(col * (cell + shape_.gap) + cell));
        tiles.at(i)->setGeometry(left, int(top), right - left, heights.at(row));
    }
}
