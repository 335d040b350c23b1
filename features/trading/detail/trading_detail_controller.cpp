/*
 * Loads one device and sends its sale or deletion, publishing the outcome through item, error and
 * deleting, which a page listens to. Each coroutine holds a QPointer to the controller and tests
 * it after a suspension before it touches a member, because the page may have closed meanwhile.
 * Writes report through notices and leave error to load alone.
 */
#include "features/trading/detail/trading_detail_controller.h"

#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/trading/list/trading_controller.h"

#include <QPointer>

#include <exception>

TradingDetailController::TradingDetailController(qint64 id, QObject* parent) : Controller(parent), id_(id) {}

TradingDetailController::~TradingDetailController() = default;

// The sync state is set up before the first load, so later change ticks simply start another load.
void TradingDetailController::onInit()
{
    sync_.emplace(this, [this] { detached(load()); });
    detached(load());
}

void TradingDetailController::refreshList()
{
    if (auto* list = Scoped::find<TradingController>())
        detached(list->load());
}

// Starts both loads and returns at once; neither answer has arrived when the caller goes on.
void TradingDetailController::reloadAll()
{
    detached(load());
    refreshList();
}

QCoro::Task<> TradingDetailController::load()
{
    // A change tick may come while a reload runs: the newest load alone decides what shows.
    const int seq = ++loadSeq_;
    QPointer<TradingDetailController> self(this);
    // Clearing the error first lets a page without a device go back from the error view to its
    // placeholder during a retry.
    error.set(std::nullopt);
    try {
        auto request = ApiClient::I().get(QStringLiteral("inventory_detail"), Json{{"id", id_}});
        Json answer = co_await request;
        // With load 1 still waiting when load 2 starts, loadSeq_ is 2 and the late answer of load
        // 1 is dropped. self is tested first because loadSeq_ is a member.
        if (!self || seq != loadSeq_)
            co_return;
        // An answer without an "item" object still counts as a good load and sets an empty object.
        Json device = answer.is_object() && answer.contains("item") && answer["item"].is_object()
                          ? std::move(answer["item"])
                          : Json::object();
        item.set(std::move(device));
    } catch (const std::exception& e) {
        if (!self || seq != loadSeq_)
            co_return;
        error.set(ApiException::from(e));
    }
}

QCoro::Task<bool> TradingDetailController::sell(double price, QString buyer, QString phone)
{
    // Refused without a notice, so the caller has to explain a bad price itself.
    if (!item.get() || price <= 0)
        co_return false;
    QPointer<TradingDetailController> self(this);
    // This reference is used only before the first suspension; a reload during the request may
    // replace the item behind it.
    const Json& device = *item.get();
    Json body = Json::object();
    body["id"] = device.contains("i_id") ? device["i_id"] : Json(id_);
    body["sell_price"] = price;
    body["client"] = buyer.trimmed().toStdString();
    body["phone"] = phone.trimmed().toStdString();
    std::optional<QString> failure;
    try {
        auto request = ApiClient::I().post(QStringLiteral("inventory_sell"), std::move(body));
        co_await request;
    } catch (const std::exception& e) {
        failure = ApiException::messageOf(e);
    }
    if (failure) {
        Notices::error(*failure);
        co_return false;
    }
    // The sale stands even if the page was closed meanwhile, so the notice does not depend on
    // self.
    Notices::success(tx(QStringLiteral("trading.sold_ok")));
    if (self)
        self->reloadAll();
    co_return true;
}

// deleting blocks a second request while one runs; the second call returns false without a notice.
// The flag is cleared after success and failure alike, so a failed deletion can be tried again.
QCoro::Task<bool> TradingDetailController::remove()
{
    if (deleting.get())
        co_return false;
    QPointer<TradingDetailController> self(this);
    deleting.set(true);
    std::optional<QString> failure;
    try {
        auto request = ApiClient::I().post(QStringLiteral("inventory_delete"), Json{{"id", id_}});
        co_await request;
    } catch (const std::exception& e) {
        failure = ApiException::messageOf(e);
    }
    if (self)
        self->deleting.set(false);
    if (failure) {
        Notices::error(*failure);
        co_return false;
    }
    Notices::success(tx(QStringLiteral("trading.deleted")));
    // Static, so the list is refreshed even when the controller is gone.
    refreshList();
    co_return true;
}
