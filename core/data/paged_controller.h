// Base of the long lists the service serves page by page with a search: the rows, the paging,
// the search box and the loading and error flags, the first page again on every change tick,
// and the rows changed or dropped in place by other screens.
#pragma once

#include "core/api/api_exception.h"
#include "core/data/paged_loads.h"
#include "core/data/row_ids.h"
#include "core/data/row_source.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/state/obs_list.h"
#include "core/utils/json.h"
#include "core/utils/json_read.h"

#include <QList>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class PagedController : public Controller, public RowSource {
    Q_OBJECT
public:
    static constexpr int kSearchDebounceMs = SearchDebounce::kDebounceMs;

    explicit PagedController(QObject* parent = nullptr);
    ~PagedController() override;

    ObsList<Json> items;
    Obs<bool> loading{true};
    Obs<bool> loadingMore{false};
    Obs<std::optional<ApiException>> error;
    Obs<int> total{0};
    // The search box's text; the view keeps it and the box in step.
    Obs<QString> searchCtrl;
    // The trimmed search text in force.
    Obs<QString> search;

    // What the list takes from one answer: the pagination (0 or absent page counts read as 1)
    // and the object rows of "data".
    struct PageData {
        int page = 1;
        int pages = 1;
        int total = 0;
        QList<Json> rows;
    };
    static PageData decodePage(const Json& answer);
    // The rows not already shown, told apart by `idKey`; a row without an id is always new.
    static QList<Json> unseenRows(const QList<Json>& shown, QList<Json> rows, const std::string& idKey);

    int page() const { return loads_.page(); }
    int pages() const { return loads_.pages(); }

    // Page 1, replacing the rows; the newest load wins over any older one still running.
    QCoro::Task<> load() override;
    // The next page, appending rows not shown yet; failures are silent.
    QCoro::Task<> loadMore() override;
    void onSearchChanged(const QString& text);
    void clearSearch();

    // Merges `changes` over the first row whose id is `id` (a key changed to null stays, as
    // null); the view changes that row only. An id not shown changes nothing.
    void patch(const JsonId& id, const Json& changes);
    // Drops every row whose id is `id`; `total` waits for the next load.
    void removeLocal(const JsonId& id);

    const ObsList<Json>& listRows() const override { return items; }
    const Obs<bool>& listLoading() const override { return loading; }
    const Obs<bool>& listLoadingMore() const override { return loadingMore; }
    const Obs<std::optional<ApiException>>& listError() const override { return error; }
    bool hasMorePages() const override { return loads_.hasMore(); }
    QString rowKey(const Json& row) const override;

protected:
    virtual QString endpoint() const = 0;
    virtual QString idKey() const = 0;
    virtual int limit() const { return 25; }
    // Extra entries after page, limit and search.
    virtual Json query() const { return Json::object(); }
    // As each first-page load starts, before its request is made: what the list must remember
    // of the moment it asked. Only the newest load applies its answer.
    virtual void onLoadStart() {}
    // Reads what the list takes from an answer besides its rows and paging, before anything of
    // the answer is set: what it throws fails the load and leaves the list as it was. The step
    // it gives sets what it read, once the paging is in and before the rows are.
    virtual std::function<void()> readPayload(const Json& answer, bool replace);
    // After the rows are in `items`; the answer's rows were moved there, the rest is as it came.
    virtual void onPayload(const Json& answer, bool replaced);

    void onInit() override;
    void onClose() override;

    // The search box's timer, for a list that searches at once (its submit key) or sets the
    // search itself.
    SearchDebounce& searchDebounce() { return searchDebounce_; }

private:
    Json requestQuery_(int page) const;
    void apply_(Json& answer, bool replace);
    void admitRows_(QList<Json> rows, bool replace);

    // The ids of the shown rows, kept as pages arrive; any change of the rows made elsewhere has
    // them gathered again before the next page is told apart.
    std::optional<RowIds> shownIds_;
    bool applying_ = false;
    Subscription itemsSub_;

    PagedLoads loads_{this, loading, loadingMore, error};
    SearchDebounce searchDebounce_{searchCtrl, search, [this] { load(); }};
    Subscription changeSub_;
};
