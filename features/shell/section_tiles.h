// The More page's grid of section tiles: square cards with the section's icon and name,
// four across when there is room for them, else three.
#pragma once

#include "core/state/ui_text.h"

#include "ui/theme/tv_icon.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

// Columns of the grid at `width` logical pixels.
int tileColumns(int width);

// One tile: a card holding the icon in a tinted square and the label under it.
QWidget* sectionTile(const QString& route, TvIcon icon, const UiText& label, std::function<void()> onTap);

// Lays its tiles out in square cells, as tall as all its rows; it never scrolls by itself.
class TileGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 12;
    static constexpr int kWideFrom = 521;

    explicit TileGrid(QWidget* parent = nullptr);

    // Takes the tile over; tiles keep the order they were added in.
    void addTile(QWidget* tile);
    int count() const { return tiles_.size(); }
    int columns() const { return tileColumns(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place_();
    QList<QWidget*> tiles_;
};
