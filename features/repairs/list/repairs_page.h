// "/repairs": the repair tickets of the shop, searched, filtered by a status tab and by the
// filter sheet, paged: cards on a narrow window, a table with its column header on a wide one.
// A tap opens the ticket; a card's long press and the table's status chip change its status.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/utils/json.h"
#include "ui/kit/views/filter_badge.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

template <class T>
class PillTabs;
class AppButton;
class CircleBtn;
class PageScaffold;
class PagedListView;
class PagedSearch;
class QStackedLayout;
class QVBoxLayout;
class RepairsController;

class RepairsPage : public QWidget {
    Q_OBJECT
public:
    // The route's argument, handed on to the list as it came.
    explicit RepairsPage(const Json& args = nullptr, QWidget* parent = nullptr);
    ~RepairsPage() override;

    RepairsController& controller() const { return *controller_; }
    PageScaffold* scaffold() const { return scaffold_; }
    PagedSearch* search() const { return search_; }
    PillTabs<QString>* tabs() const { return tabs_; }
    PagedListView* list() const { return list_; }
    CircleBtn* scanButton() const { return scan_; }
    CircleBtn* filterButton() const;
    FilterBadge* filterBadge() const { return badge_; }
    AppButton* addButton() const { return add_; }
    bool isWide() const { return wide_; }
    // The empty view shown now: the one for filters in force, or the first-repair one.
    QWidget* currentEmpty() const;

    // Opens the filter sheet, as the filter button does.
    void showFilters();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildActions_();
    PagedSearch* buildSearch_(QWidget* body);
    PillTabs<QString>* buildTabs_(QWidget* body);
    void buildEmptyViews_();
    void buildList_(QVBoxLayout* column, QWidget* body);
    void followController_();
    void layoutFor_(bool wide);
    void refreshTabs_();
    void refreshEmpty_();
    void open_(const Json& row);
    std::function<bool()> serviceLabels_() const;

    RepairsController* controller_;
    PageScaffold* scaffold_;
    PagedSearch* search_;
    PillTabs<QString>* tabs_;
    PagedListView* list_;
    CircleBtn* scan_;
    QWidget* filterHost_;
    FilterBadge* badge_;
    AppButton* add_;
    QWidget* emptyHost_;
    QStackedLayout* emptyStack_;
    QWidget* noResults_;
    QWidget* noRepairs_;
    bool wide_ = false;
    bool laidOut_ = false;
    // The language a reload was asked for, so that one switch asks once.
    QString reloadedFor_;
    std::vector<Subscription> subs_;
};
