// The stock movements of one part, newest first as the service gives them (at most 100): a list
// that comes whole in one answer, loaded when the page opens and again on a pull or a retry. It
// does not follow the change tick: new movements show after a reload.
#pragma once

#include "core/api/api_exception.h"
#include "core/data/row_source.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/state/obs_list.h"
#include "core/utils/json.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class PartLogController : public Controller, public RowSource {
    Q_OBJECT
public:
    static constexpr int kLimit = 100;

    explicit PartLogController(Json part, QObject* parent = nullptr);

    const Json& part() const { return part_; }
    // Whether an answer came: before it the list shows its placeholders.
    bool hasRows() const { return hasRows_; }

    // RowSource
    const ObsList<Json>& listRows() const override { return rows_; }
    const Obs<bool>& listLoading() const override { return waiting_; }
    const Obs<bool>& listLoadingMore() const override { return never_; }
    const Obs<std::optional<ApiException>>& listError() const override { return shownError_; }
    bool hasMorePages() const override { return false; }
    QString rowKey(const Json& row) const override;
    QCoro::Task<> load() override;
    QCoro::Task<> loadMore() override;

protected:
    void onInit() override;

private:
    Json part_;
    ObsList<Json> rows_;
    bool hasRows_ = false;
    Obs<bool> waiting_{true};
    Obs<bool> never_{false};
    // Shown only while no row came: a failed reload leaves the rows on screen.
    Obs<std::optional<ApiException>> shownError_;
    int seq_ = 0;
};
