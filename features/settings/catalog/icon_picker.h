// The sheet that picks a new device's picture among the service's icons: the tile without a
// picture first, then one tile per icon, five across. It closes with the chosen icon's path, or
// with an empty text for the tile without a picture; dismissed, it gives nothing.
#pragma once

#include "features/settings/catalog/shared_catalog.h"

#include <QList>
#include <QWidget>

class BusySpinner;
class QStackedLayout;
class TileGrid;

class IconPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 5;
    static constexpr int kGap = 10;

    explicit IconPicker(QWidget* parent = nullptr);

    bool isLoading() const;
    TileGrid* grid() const { return grid_; }
    // The tiles in order: the one without a picture, then the icons'.
    QList<QWidget*> tiles() const;

private:
    QCoro::Task<> load_();
    void fill_(const QList<SharedIcon>& icons);

    QStackedLayout* stack_ = nullptr;
    BusySpinner* spinner_ = nullptr;
    TileGrid* grid_ = nullptr;
};
