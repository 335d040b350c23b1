/*
 * Turns Qt's callback-based host lookup into an awaitable one: the callback stores the result in a
 * waiter owned by the coroutine, then signals it.
 */
#include "features/diagnostics/host_lookup.h"

#include <memory>

#include <qcoro/qcorosignal.h>

QCoro::Task<std::optional<QHostInfo>> lookupHost(QString name, std::chrono::milliseconds limit)
{
    auto waiter = std::make_unique<HostLookupWaiter>();
    HostLookupWaiter* w = waiter.get();
    const int id = QHostInfo::lookupHost(name, w, [w](const QHostInfo& info) {
        w->info = info;
        w->finished = true;
        Q_EMIT w->done();
    });
    // A result that is already in has sent its signal, and waiting for another would last until
    // the limit.
    if (!w->finished) {
        auto done = qCoro(w, &HostLookupWaiter::done, limit);
        co_await done;
    }
    if (!w->finished) {
        QHostInfo::abortHostLookup(id);
        co_return std::nullopt;
    }
    co_return w->info;
}
