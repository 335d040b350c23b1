/*
 * Fetches two lists in turn and lets concurrent callers wait on one shared `MetaLoad`. `load`
 * starts `fetch_` only when no load is pending; `fetch_` fills the lists, settles `loaded_`,
 * clears `pending_`, then wakes the waiters. A failed first request does not stop the second, and
 * each list keeps its earlier content when its own request fails.
 */
#include "features/store_card/model/products_meta.h"

#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/utils/json_read.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>

ProductsMeta::ProductsMeta(QObject* parent) : Controller(parent) {}

ProductsMeta::~ProductsMeta() = default;

ProductsMeta* ProductsMeta::I()
{
    return Scoped::put<ProductsMeta>([] { return std::make_unique<ProductsMeta>(); });
}

QCoro::Task<> ProductsMeta::load()
{
    if (loaded_)
        co_return;
    // The local shared pointer keeps the load alive while this caller waits, even after `pending_`
    // is cleared.
    std::shared_ptr<MetaLoad> running = pending_;
    if (!running) {
        running = std::make_shared<MetaLoad>();
        pending_ = running;
        fetch_(running);
    }
    // `finished` is emitted once per load, so waiting on one already done would never end.
    if (!running->done)
        co_await qCoro(running.get(), &MetaLoad::finished);
}

QCoro::Task<> ProductsMeta::fetch_(std::shared_ptr<MetaLoad> running)
{
    QPointer<ProductsMeta> self(this);
    bool whole = true;
    // One after the other, as the service expects them.
    try {
        const Json answer = co_await ApiClient::I().get(QStringLiteral("lookup_spec_categories"));
        if (self)
            specs_ = JsonRead::listv(answer, "data");
    } catch (const std::exception&) {
        whole = false;
    }
    if (self) {
        try {
            const Json answer = co_await ApiClient::I().get(QStringLiteral("products_meta"));
            if (self)
                sections_ = JsonRead::listv(answer, "sections");
        } catch (const std::exception&) {
            whole = false;
        }
    }
    if (self) {
        loaded_ = whole;
        if (pending_ == running)
            pending_.reset();
        Q_EMIT changed();
    }
    // Reached even when the controller is gone, so its waiters are still released.
    running->done = true;
    Q_EMIT running->finished();
}
