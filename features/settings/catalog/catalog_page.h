// "/settings/catalog": the shop's own devices, brands and models. A search over the three levels,
// the banner to the ready-made catalogue, the tree with a card per device and a menu on every row
// (add below it, import a shared brand, rename, hide or show, delete), and "Add device" in the
// header once the catalogue is there. Every change that went through drops the repair form's
// cached lookups and reloads the tree in place.
#pragma once

#include "core/state/obs.h"
#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/settings/catalog/catalog_controller.h"
#include "features/settings/catalog/catalog_tree.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QCoro/QCoroTask>

#include <QPointer>

#include <vector>

class AppButton;
class AppCard;
class CatalogTreeModel;
class CatalogTreeView;
class QMenu;
class QStackedLayout;
class SearchField;

class CatalogPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 900;
    static constexpr int kSkeletonRows = 6;
    static constexpr int kSkeletonHeight = 64;

    explicit CatalogPage(QWidget* parent = nullptr);
    ~CatalogPage() override;

    CatalogController* controller() const { return controller_.get(); }
    CatalogTreeView* tree() const { return tree_; }
    CatalogTreeModel* rows() const { return model_; }
    SearchField* searchField() const { return search_; }
    AppCard* banner() const { return banner_; }
    AppButton* addDeviceButton() const { return addDevice_; }
    // 0 the placeholders, 1 the error view, 2 the tree.
    int shownState() const;
    // The menu opened last, while it is open.
    QMenu* menu() const;

    // What the rows' parts do, as a tap on them does.
    void trigger(int row, int part);
    // The menu of a row, opened at its button.
    QMenu* openMenu(int row);
    QCoro::Task<> addDevice();
    QCoro::Task<> importInto(CatalogDevice device);
    // Pushes the ready-made catalogue page; when it closes, the tree reloads, and after an import
    // there the repair form's lookups go too.
    QCoro::Task<> openReady();

private:
    QWidget* buildHeader_();
    QWidget* buildBanner_();
    QWidget* buildFooter_();
    void buildAsks_();
    void show_();
    void rebuild_();
    void runMenu_(const CatalogTree::Row& row, const QString& action);

    OwnedController<CatalogController> controller_;
    Obs<QString> searchText_;
    QStackedLayout* stack_ = nullptr;
    QWidget* errorHost_ = nullptr;
    CatalogTreeModel* model_ = nullptr;
    CatalogTreeView* tree_ = nullptr;
    SearchField* search_ = nullptr;
    AppCard* banner_ = nullptr;
    AppButton* addDevice_ = nullptr;
    QPointer<QMenu> menu_;
    std::vector<Subscription> subs_;
};
