// "/invoices": finds the invoice of a repair or of a sold device. The kind tiles choose what is
// searched, the search box finds by the customer's name or the tracking number once typing has
// paused, and a tap on a result opens its invoice. The page keeps its controller for itself.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "core/utils/json.h"
#include "features/invoices/search/invoices_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <vector>

class InvoiceKindTile;
class PagedListView;
class ProgressLine;
class SearchField;

class InvoicesPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 900;
    static constexpr int kSkeletonCards = 5;
    static constexpr int kSkeletonHeight = 64;

    explicit InvoicesPage(QWidget* parent = nullptr);
    ~InvoicesPage() override;

    InvoicesController* controller() const { return controller_.get(); }
    InvoiceKindTile* tile(const QString& kind) const;
    SearchField* search() const { return search_; }
    ProgressLine* progress() const { return progress_; }
    PagedListView* list() const { return list_; }

    // Opens the invoice of `row` with the kind chosen now.
    void open(const Json& row);

private:
    QWidget* kindTiles_();
    QWidget* searchBox_();
    QWidget* progressBand_();
    QWidget* results_();

    OwnedController<InvoicesController> controller_;
    InvoiceKindTile* repair_ = nullptr;
    InvoiceKindTile* sale_ = nullptr;
    SearchField* search_ = nullptr;
    ProgressLine* progress_ = nullptr;
    PagedListView* list_ = nullptr;
    std::vector<Subscription> subs_;
};
