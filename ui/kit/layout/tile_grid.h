// Tiles laid out by the width they are given: the number of columns steps up at width thresholds,
// every cell is as wide as the others with a gap between cells in both directions, and a row is
// as tall as its tallest tile, or as tall as a cell is wide for square cells. The grid is as
// tall as its rows and never scrolls by itself; in right to left the columns run from the right.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class TileGrid : public QWidget {
    Q_OBJECT
public:
    enum class Rows {
        Square,  // every cell as tall as it is wide
        Tallest, // each row as tall as the tallest of its tiles at the cell's width
    };

    // From `fromWidth` on (and up to the next step), `columns` across.
    struct Step {
        int fromWidth = 0;
        int columns = 1;
    };

    struct Shape {
        // In any order; below every step the grid has `columns`.
        QList<Step> steps;
        int columns = 1;
        int gap = 0;
        Rows rows = Rows::Tallest;

        int columnsAt(int width) const;
        // The width of one cell at `width`.
        qreal cellWidth(int width) const;
    };

    explicit TileGrid(Shape shape, QWidget* parent = nullptr);

    // Takes the tile over; tiles keep the order they were added in.
    void addTile(QWidget* tile);
    // Deletes every tile.
    void clear();
    int count() const { return int(tiles_.size()); }
    QWidget* tile(int index) const;
    const Shape& shape() const { return shape_; }
    int columns() const { return shape_.columnsAt(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QWidget*> live_() const;
    // The height of each row at `width`, for rows as tall as their tallest tile.
    QList<int> rowHeights_(int width) const;
    void place_();

    Shape shape_;
    QList<QPointer<QWidget>> tiles_;
};
