/*
 * Holds the state of one stock movement and posts it. The count steps between 1 and max(), and
 * save() turns the state into a request through body_(), waits for the answer and reports the
 * outcome as a notice. The saving flag is set for the length of the request and turns away a
 * second save meanwhile.
 */
#include "features/parts/stock/stock_sheet_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/parts/model/buy_mode.h"

#include <QPointer>

#include <algorithm>

// record_ is read from part_, as the argument has been moved from by then, so part_ must stay
// declared before record_. A mode other than "use" counts as a restock.
StockSheetController::StockSheetController(Json part, QString mode, QObject* parent)
    : Controller(parent),
      part_(std::move(part)),
      record_(PartRecord::from(part_)),
      mode_(mode == kUse ? kUse : kRestock)
{
    buyMode.set(BuyMode::last());
}

bool StockSheetController::offersPurchase() const
{
    return !use() && BuyMode::allowed();
}

int StockSheetController::max() const
{
    if (!use())
        return kMaxQuantity;
    // Clamped in 64 bits before narrowing to int: 0 on hand gives 1, 250000 gives 99999.
    return int(std::clamp<qint64>(record_.quantity, 1, kMaxQuantity));
}

void StockSheetController::lower()
{
    if (canLower())
        qty.set(qty.get() - 1);
}

void StockSheetController::raise()
{
    if (canRaise())
        qty.set(qty.get() + 1);
}

qint64 StockSheetController::after() const
{
    return use() ? record_.quantity - qty.get() : record_.quantity + qty.get();
}

Json StockSheetController::body_(const std::optional<Purchase>& purchase) const
{
    Json body{{"part_id", part_.is_object() && part_.contains("part_id") ? part_["part_id"] : Json(nullptr)},
              {"mode", mode_.toStdString()},
              {"qty", qty.get()},
              {"note", note.get().trimmed().toStdString()}};
    // The offer is checked here again, so a purchase passed along with a "use" is left out of the
    // request.
    if (offersPurchase() && purchase && purchase->mode != BuyMode::kNone) {
        body["buy_mode"] = purchase->mode.toStdString();
        body["buy_cost"] = purchase->cost;
        if (purchase->supplier)
            body["buy_supplier"] = *purchase->supplier;
    }
    return body;
}

QCoro::Task<bool> StockSheetController::save(std::optional<Purchase> purchase)
{
    if (saving.get())
        co_return false;
    // The controller may be destroyed during the wait, so after co_await its members are touched
    // only once this pointer has been checked.
    QPointer<StockSheetController> self(this);
    saving.set(true);
    const Json body = body_(purchase);
    // Read now: the sheet may be gone when the answer comes.
    const bool taking = use();
    try {
        const Json answer = co_await ApiClient::I().post(QStringLiteral("parts_stock"), body);
        QString told = tx(taking ? QStringLiteral("parts.deducted") : QStringLiteral("parts.restocked"));
        const QString purchaseNo = JsonRead::str(answer, "purchase_no").trimmed();
        if (!purchaseNo.isEmpty())
            told += QStringLiteral(" · ") + tx(QStringLiteral("buy.done"), {{QStringLiteral("no"), purchaseNo}});
        Notices::success(told);
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
        if (self)
            saving.set(false);
        co_return false;
    }
    if (self)
        saving.set(false);
    co_return true;
}
