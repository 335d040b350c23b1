// "/customers": the shop's customers page by page, with the search box, the sort tabs and, for a
// role that edits customers, the add button; a row opens the customer's file.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/utils/json.h"

#include <QString>
#include <QWidget>

#include <vector>

class AppButton;
class CustomersController;
class EmptyView;
class PageScaffold;
class PagedListView;
class PagedSearch;
class QStackedLayout;
template <class T>
class PillTabs;

class CustomersPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSkeletonHeight = 74;

    explicit CustomersPage(QWidget* parent = nullptr);
    ~CustomersPage() override;

    CustomersController& controller() const { return *controller_; }
    PageScaffold* scaffold() const { return scaffold_; }
    // Null for a role that does not edit customers.
    AppButton* addButton() const { return add_; }
    PagedSearch* search() const { return search_; }
    PillTabs<QString>* sortTabs() const { return tabs_; }
    PagedListView* list() const { return list_; }
    EmptyView* noResults() const { return noResults_; }
    EmptyView* noCustomers() const { return noCustomers_; }
    // The empty view in force.
    QWidget* shownEmpty() const;

    // What the add button does: the sheet, then page 1 again and the new customer's file.
    void addCustomer();

private:
    void buildActions_();
    PagedSearch* buildSearch_(QWidget* body);
    PillTabs<QString>* buildTabs_(QWidget* body);
    QWidget* buildEmptyViews_();
    void refreshEmpty_();
    void open_(const Json& row);

    CustomersController* controller_;
    PageScaffold* scaffold_;
    AppButton* add_ = nullptr;
    PagedSearch* search_ = nullptr;
    PillTabs<QString>* tabs_ = nullptr;
    PagedListView* list_ = nullptr;
    QStackedLayout* emptyStack_ = nullptr;
    EmptyView* noResults_ = nullptr;
    EmptyView* noCustomers_ = nullptr;
    std::vector<Subscription> subs_;
};
