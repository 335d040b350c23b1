// "/guide": the fault guide. A search, the device kinds as chips with their counts, and the
// faults of the chosen kind (or of the search) grouped by category in tiles. A tile opens the
// fault's sheet and the list is loaded again when it closes, so the note marks follow what was
// saved; a fault id given to the route opens its sheet once the page has been drawn.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/guide/guide_controller.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/kit/layout/tile_grid.h"

#include <QList>

class PillTabsBase;
class QStackedLayout;
class QVBoxLayout;
class SearchField;

class GuidePage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kTileGap = 10;

    // The tiles' shape: 3 columns from 900 pixels, 2 from 560, else 1.
    static TileGrid::Shape tileShape();

    explicit GuidePage(int id = 0, QWidget* parent = nullptr);
    ~GuidePage() override;

    GuideController* controller() const { return controller_.get(); }
    int faultId() const { return id_; }

    // What the page shows, for its checks.
    bool spinnerShown() const;
    bool errorShown() const;
    SearchField* searchField() const { return search_; }
    PillTabsBase* chips() const { return chips_; }
    QList<TileGrid*> grids() const;
    // The group headings' texts in their order.
    QStringList headings() const;
    // The empty view's title, or empty while faults are shown.
    QString emptyTitle() const;
    // How many sheets the page has opened, and how many of them were a tile's.
    int sheetsOpened() const { return sheetsOpened_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void show_();
    void showChips_();
    void showFaults_();
    QCoro::Task<> openFromTile_(int id);

    OwnedController<GuideController> controller_;
    int id_;
    bool routeOpened_ = false;
    int sheetsOpened_ = 0;
    QStackedLayout* stack_ = nullptr;
    QWidget* spinner_ = nullptr;
    QWidget* errorHost_ = nullptr;
    QVBoxLayout* errorLayout_ = nullptr;
    QWidget* content_ = nullptr;
    SearchField* search_ = nullptr;
    PillTabsBase* chips_ = nullptr;
    QWidget* faults_ = nullptr;
    QVBoxLayout* faultsLayout_ = nullptr;
    Subscription searchSub_;
};
