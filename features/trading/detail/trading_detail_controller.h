// The state behind one open trading detail page: the device of the last good inventory_detail,
// the failure of the last load, and the writes the page offers (sell, delete). It follows the
// change tick while its page lives; after a write it reloads the account's trading list when
// that is registered.
#pragma once

#include "core/api/api_exception.h"
#include "core/data/data_sync_state.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class TradingDetailController : public Controller {
    Q_OBJECT
public:
    explicit TradingDetailController(qint64 id, QObject* parent = nullptr);
    ~TradingDetailController() override;

    qint64 id() const { return id_; }

    // The "item" of the last good load; none until one succeeded, kept through later failures.
    Obs<std::optional<Json>> item;
    Obs<std::optional<ApiException>> error;
    Obs<bool> deleting{false};

    // One inventory_detail; only the newest of overlapping loads applies its answer or error.
    QCoro::Task<> load();
    // inventory_sell with the price and the buyer, trimmed; true when sold, then the device and
    // the list load again. A failure is told through the notices.
    QCoro::Task<bool> sell(double price, QString buyer, QString phone);
    // inventory_delete; true when the device is gone, then the list loads again.
    QCoro::Task<bool> remove();
    // After a write of the form or the sheet: the device and the list again.
    void reloadAll();

    // Reloads the account's trading list when it is registered.
    static void refreshList();

protected:
    void onInit() override;

private:
    qint64 id_ = 0;
    int loadSeq_ = 0;
    std::optional<DataSyncState> sync_;
};
