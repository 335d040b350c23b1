/*
 * Runs the invoice search and publishes its state. Typing goes through the pause timer, while
 * opening, clearing and changing the kind search directly. Each search takes a number from seq_,
 * and an answer or failure that returns under an older number is dropped. waiting_ is derived from
 * hasRows_ and error, so syncWaiting_ must follow a change to either.
 */
#include "features/invoices/search/invoices_controller.h"

#include "core/api/api_client.h"
#include "core/utils/json_read.h"

#include <QPointer>

InvoicesController::InvoicesController(QObject* parent) : Controller(parent)
{
    pause_.setSingleShot(true);
    // A coarse timer may end up to 5 % early: the search waits its whole pause after the last key.
    pause_.setTimerType(Qt::PreciseTimer);
    pause_.setInterval(kPauseMs);
    connect(&pause_, &QTimer::timeout, this, [this] { search(); });
}

InvoicesController::~InvoicesController() = default;

void InvoicesController::onInit()
{
    search();
}

void InvoicesController::onClose()
{
    pause_.stop();
}

QString InvoicesController::rowKey(const Json& row) const
{
    const std::optional<JsonId> id = JsonRead::idv(row, "id");
    return id ? id->key() : JsonRead::text(row);
}

QCoro::Task<> InvoicesController::load()
{
    auto running = search();
    co_await running;
}

QCoro::Task<> InvoicesController::loadMore()
{
    co_return;
}

void InvoicesController::syncWaiting_()
{
    waiting_.set(!hasRows_ && !error.get());
}

QCoro::Task<> InvoicesController::search()
{
    const int n = ++seq_;
    QPointer<InvoicesController> self(this);
    busy.set(true);
    const Json query{{"type", type.get().toStdString()}, {"q", text.get().trimmed().toStdString()}};
    try {
        auto request = ApiClient::I().get(QStringLiteral("invoices_search"), query);
        const Json answer = co_await request;
        // The controller may be gone after the wait, so self is tested before seq_, which is a
        // member, is read.
        if (!self || n != seq_)
            co_return;
        hasRows_ = true;
        error.set(std::nullopt);
        rows_.assign(JsonRead::listv(answer, "data"));
    } catch (const std::exception& e) {
        if (!self || n != seq_)
            co_return;
        // The rows of an earlier search stay on screen.
        error.set(ApiException::from(e));
    }
    syncWaiting_();
    busy.set(false);
}

void InvoicesController::onTextChanged(const QString& typed)
{
    text.set(typed);
    // Starting a running timer restarts it: keys at 0 and 200 ms give one search at 550 ms.
    pause_.start();
}

void InvoicesController::clear()
{
    text.set(QString());
    search();
}

void InvoicesController::setType(const QString& kind)
{
    if (kind == type.get() || (kind != kRepair && kind != kSale))
        return;
    type.set(kind);
    // Rows of the old kind go at once, since the page opens a row with the kind now in force.
    hasRows_ = false;
    rows_.clear();
    syncWaiting_();
    search();
}
