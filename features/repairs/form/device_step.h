// Step 1 of the intake form: the kind of device (tiles, 3 to 5 across by width), its brand and
// its optional model (chips), with quick adds for users who may edit the catalogue.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/utils/json.h"

#include <QWidget>

#include <vector>

class ChipChoice;
class FieldError;
class Rebuilt;
class RepairFormController;
class TileGrid;

class DeviceStep : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileGap = 10;
    // Tile width over tile height.
    static constexpr double kTileAspect = 0.95;

    explicit DeviceStep(RepairFormController& c, QWidget* parent = nullptr);
    ~DeviceStep() override;

    // More than 560 pixels give 5 columns, more than 380 give 4, else 3.
    static int columnsFor(int width);

    TileGrid* grid() const { return grid_; }
    // The device tiles in lookup order (without the add tile).
    QList<QWidget*> deviceTiles() const;
    ChipChoice* brandChips() const;
    ChipChoice* modelChips() const;

private:
    void showDevices_();
    void markChosen_();
    void showBrands_();

    RepairFormController& c_;
    TileGrid* grid_;
    FieldError* deviceError_;
    Rebuilt* below_;
    std::vector<Subscription> subs_;
};
