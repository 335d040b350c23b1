// The loading rules every paged list shares, for the controllers that are row sources: the
// first page numbered so that only the newest load applies its answer, its failure and the end
// of `loading`; the next page one at a time, dropped when a first page started meanwhile and
// silent on failure; the paging of the last answer applied; and the search box's debounce.
#pragma once

#include "core/api/api_exception.h"
#include "core/state/obs.h"
#include "core/state/obs_list.h"
#include "core/utils/json.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class PagedLoads {
public:
    using Query = std::function<Json(int page)>;
    // Takes one answer over: replacing the rows (page 1) or appending them; it may move the rows
    // out of the answer. What it throws fails the load.
    using Apply = std::function<void(Json& answer, bool replace)>;

    // The paging an answer reports; a page or page count of 0 or none counts as 1.
    struct Paging {
        int page = 1;
        int pages = 1;
        int total = 0;
        static Paging of(const Json& answer);
    };

    // The observables belong to `owner`, which owns this too.
    PagedLoads(QObject* owner, Obs<bool>& loading, Obs<bool>& loadingMore, Obs<std::optional<ApiException>>& error);

    // Page 1; `loading` only while `rowsShown` is false.
    QCoro::Task<> load(QString endpoint, Query query, bool rowsShown, Apply apply);
    // The next page, unless the last is in or a load runs.
    QCoro::Task<> loadMore(QString endpoint, Query query, Apply apply);

    void setPaging(const Paging& paging);
    int page() const { return page_; }
    int pages() const { return pages_; }
    bool hasMore() const { return page_ < pages_; }

    // The rows of `rows` not among `shown` yet, told apart by `idKey` (a list that shifted on
    // the service repeats rows across pages); a row without an id is always new. The new rows
    // are moved out of `rows`.
    static QList<Json> unseen(const QList<Json>& shown, QList<Json> rows, const std::string& idKey);

private:
    QPointer<QObject> owner_;
    Obs<bool>& loading_;
    Obs<bool>& loadingMore_;
    Obs<std::optional<ApiException>>& error_;
    int page_ = 1;
    int pages_ = 1;
    int seq_ = 0;
};

// The search box of a list: each edit waits `kDebounceMs` for the next, then searches when the
// trimmed text differs from the search in force; the submit key searches at once.
class SearchDebounce {
public:
    static constexpr int kDebounceMs = 380;

    // `box` is the text as typed, `applied` the search in force; `load` searches.
    SearchDebounce(Obs<QString>& box, Obs<QString>& applied, std::function<void()> load);

    void changed(const QString& text);
    void submit();
    // Empties the box; searches only when a search was in force.
    void clear();
    void stop() { timer_.stop(); }

private:
    Obs<QString>& box_;
    Obs<QString>& applied_;
    std::function<void()> load_;
    QTimer timer_;
};
