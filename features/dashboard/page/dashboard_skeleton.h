// What the dashboard shows while its first answer is on the way: six counter placeholders (6
// across from 900 pixels, 3 from 560, else 2) and four placeholder cards, under a moving sheen.
#pragma once

#include "ui/kit/layout/tile_grid.h"

#include <QWidget>

class DashboardSkeleton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxes = 6;
    static constexpr int kBoxHeight = 76;
    static constexpr int kGap = 12;
    static constexpr int kCards = 4;
    static constexpr int kCardHeight = 110;

    static TileGrid::Shape shape();

    explicit DashboardSkeleton(QWidget* parent = nullptr);

    TileGrid* grid() const { return grid_; }

private:
    TileGrid* grid_;
};
