// The More page's grid of section tiles: square cards with the section's icon and name,
// four across when there is room for them, else three.
#pragma once

#include "core/state/ui_text.h"
#include "ui/kit/layout/tile_grid.h"
#include "ui/theme/tv_icon.h"

#include <QString>
#include <QWidget>

#include <functional>

// Columns of the grid at `width` logical pixels.
int tileColumns(int width);

// One tile: a card holding the icon in a tinted square and the label under it.
QWidget* sectionTile(const QString& route, TvIcon icon, const UiText& label, std::function<void()> onTap);

// The kit's tile grid in the More page's shape: square cells, 12 pixels apart.
class SectionTileGrid : public TileGrid {
    Q_OBJECT
public:
    static constexpr int kGap = 12;
    static constexpr int kWideFrom = 521;

    static Shape sectionShape();

    explicit SectionTileGrid(QWidget* parent = nullptr);
};
