// What a paged list view shows and asks of the controller behind it: the rows loaded so far,
// whether the first page or a further one is loading, the failure of the last first-page
// load, and the two loads. `PagedController` is one, for every list the service pages; a
// list that comes whole in one answer is another, so every long list of the application shares
// one view.
#pragma once

#include "core/api/api_exception.h"
#include "core/state/obs.h"
#include "core/state/obs_list.h"
#include "core/utils/json.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class RowSource {
public:
    virtual ~RowSource() = default;

    virtual const ObsList<Json>& listRows() const = 0;
    // A first-page load runs while no row is shown.
    virtual const Obs<bool>& listLoading() const = 0;
    virtual const Obs<bool>& listLoadingMore() const = 0;
    virtual const Obs<std::optional<ApiException>>& listError() const = 0;
    // Pages beyond the ones loaded are left.
    virtual bool hasMorePages() const = 0;
    // What tells one row's record from another's (its id, as `JsonId` tells ids apart); a view
    // plays a row's entrance once per key.
    virtual QString rowKey(const Json& row) const = 0;

    // Page 1 again, replacing the rows.
    virtual QCoro::Task<> load() = 0;
    // The next page, appended; does nothing while a load runs or when no page is left.
    virtual QCoro::Task<> loadMore() = 0;
};
