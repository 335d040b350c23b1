// The state behind the repairs list, one for the signed-in account: the rows of the current
// filter, the count of repairs per tab, the paging of repairs_list and the filters (tab, sort,
// technician, receive dates, search). It lives across route changes; other screens patch or
// drop its rows in place, or reload it, when it is registered.
#pragma once

#include "core/api/api_exception.h"
#include "core/api/data_sync.h"
#include "core/data/paged_loads.h"
#include "core/data/row_ids.h"
#include "core/data/row_source.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/state/obs_list.h"
#include "core/utils/date_range.h"
#include "core/utils/json.h"

#include <QMap>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class RepairsController : public Controller, public RowSource {
    Q_OBJECT
public:
    static constexpr int kLimit = 25;
    static constexpr int kSearchDebounceMs = SearchDebounce::kDebounceMs;

    explicit RepairsController(QObject* parent = nullptr);
    ~RepairsController() override;

    ObsList<Json> rows;
    // Repairs per tab key ("all", "overdue", each status code) as the service last counted them.
    Obs<QMap<QString, int>> counts;
    // Empty for all, "overdue", or a status code.
    Obs<QString> status;
    Obs<QString> sort{QStringLiteral("newest")};
    // A staff map of the lookups, holding "u_id".
    Obs<std::optional<Json>> tech;
    Obs<std::optional<DateRange>> dates;
    // The search box as typed, and the trimmed search the last request used.
    Obs<QString> searchCtrl;
    Obs<QString> search;
    Obs<bool> loading{true};
    Obs<bool> loadingMore{false};
    Obs<std::optional<ApiException>> error;
    Obs<int> total{0};

    // The language the rows on screen were asked in.
    const QString& wordedIn() const { return wordedIn_; }
    int page() const { return loads_.page(); }
    int pages() const { return loads_.pages(); }

    // Page 1 with the current filters, replacing the rows; the newest load wins.
    QCoro::Task<> load() override;
    // The next page, appended; one at a time, silent on failure.
    QCoro::Task<> loadMore() override;

    // The arguments "/repairs" was opened with: {overdue: true}, {status: code} or {search: text}.
    void applyArgs(const Json& args);
    void setStatus(const QString& code);
    void setFilters(const QString& sort, std::optional<Json> tech = std::nullopt,
                    std::optional<DateRange> dates = std::nullopt);
    // Newest first, no technician, no period; the tab and the search stay.
    void resetFilters();
    // The sheet's filters, the tab and the search all back to their start, in one load.
    void clearAll();
    // A sort other than newest, a technician and a period count one each.
    int activeFilters() const;
    // Every edit of the box: loads 380 ms after the last one when the trimmed text changed.
    void onSearchChanged(const QString& text);
    // The submit key: the trimmed box text, searched at once.
    void submitSearch();
    void clearSearch();

    // Merges `changes` over the first row whose "r_id" is the number `id`; the view changes
    // that row only.
    void patch(qint64 id, const Json& changes);
    // Drops every row whose "r_id" is the number `id`; counts and total wait for the next load.
    void removeLocal(qint64 id);

    const ObsList<Json>& listRows() const override { return rows; }
    const Obs<bool>& listLoading() const override { return loading; }
    const Obs<bool>& listLoadingMore() const override { return loadingMore; }
    const Obs<std::optional<ApiException>>& listError() const override { return error; }
    bool hasMorePages() const override { return loads_.hasMore(); }
    QString rowKey(const Json& row) const override;

protected:
    void onInit() override;
    void onClose() override;

private:
    // The request values of one page, in the order the service reads them.
    Json query_(int page) const;
    void apply_(const Json& answer, bool replace, const QString& language);
    qsizetype indexOf_(qint64 id) const;

    PagedLoads loads_{this, loading, loadingMore, error};
    SearchDebounce debounce_{searchCtrl, search, [this] { load(); }};
    Subscription sync_;
    QString wordedIn_;
    // The ids of the rows shown, kept as pages arrive so that a further page is told apart in
    // the time of that page; a change of the rows made elsewhere has them gathered again.
    std::optional<RowIds> shownIds_;
    bool applying_ = false;
    Subscription rowsSub_;
};
