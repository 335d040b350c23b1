// "/parts": the branch's stock. Three figures (parts, low stock, and the stock value for those who
// see the money), the search, the low-stock filter and one painted row per part; a row's buttons
// take stock out or put it in, its menu prints the label, shows or hides the part in the public
// store, opens its stock history, or deletes it (admins); a tap on the row opens the history too. The scan button finds a part by its code. The list's controller
// lives for the account, so the page keeps the search and the filter across visits.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/utils/json.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QPointer>

#include <vector>

class AppButton;
class ChoiceChip;
class CircleBtn;
class EmptyView;
class PagedListView;
class PartTileDelegate;
class PartsController;
class QHBoxLayout;
class QMenu;
class QStackedLayout;
class SearchField;
class StatTile;

class PartsPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 900;
    static constexpr int kSkeletonCards = 7;
    static constexpr int kSkeletonHeight = 78;

    explicit PartsPage(QWidget* parent = nullptr);
    ~PartsPage() override;

    PartsController* controller() const { return controller_; }
    PagedListView* list() const { return list_; }
    SearchField* search() const { return search_; }
    ChoiceChip* lowChip() const { return lowChip_; }
    CircleBtn* scanButton() const { return scan_; }
    // Null for those who may not edit the stock.
    AppButton* addButton() const { return add_; }
    StatTile* valueTile() const { return value_; }
    QMenu* menu() const;

    // The row's menu for `part`, open at `at` (global).
    QMenu* openMenu(const Json& part, const QPoint& at);
    // The stock sheet of `part` in `mode` ("use" or "restock"); the list reloads after a movement.
    void openStock(const Json& part, const QString& mode);
    // The part form for a new part, or for `part`; the list reloads after a save.
    void addPart();
    void editPart(const Json& part);
    // The stock history of `part`.
    void openLog(const Json& part);

private:
    QWidget* figures_();
    QWidget* searchBox_();
    QWidget* filterRow_();
    QWidget* results_();
    void buildEmptyViews_();
    void refreshFigures_();
    void refreshEmpty_();
    void onRow_(const Json& part, int target);
    void fillRings_();

    PartsController* controller_;
    QHBoxLayout* figureRow_ = nullptr;
    StatTile* count_ = nullptr;
    StatTile* low_ = nullptr;
    StatTile* value_ = nullptr;
    bool lowShownAsNone_ = true;
    SearchField* search_ = nullptr;
    ChoiceChip* lowChip_ = nullptr;
    CircleBtn* scan_ = nullptr;
    AppButton* add_ = nullptr;
    QWidget* emptyHost_ = nullptr;
    QStackedLayout* emptyStack_ = nullptr;
    PagedListView* list_ = nullptr;
    PartTileDelegate* delegate_ = nullptr;
    // The rings fill in once, when the first rows show; a reload replaces them in place.
    bool ringsFilled_ = false;
    QPointer<QMenu> menu_;
    std::vector<Subscription> subs_;
};
