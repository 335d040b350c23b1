/*
 * Changes the inbox's rows and the push service's unread count first, then posts the change to the
 * service. Each successful post answers with the real count, which replaces the local guess. A
 * push tick leads to a debounced reload, and a new filter to an immediate one. The count lives in
 * PushService, so without that service its updates are dropped while the rows still work.
 */
#include "features/notifications/list/notifications_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/push/push_service.h"
#include "core/state/notices.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/notifications/model/notification_item.h"

#include <QPointer>

#include <algorithm>

namespace {

constexpr int kMaxTotal = 1 << 30;

void setUnread(int value)
{
    if (PushService* push = PushService::I())
        push->unread.set(value);
}

// The bodies of notifications_read; built outside the coroutines, whose literals g++ 12
// mis-compiles.
Json readAllValues(bool remove)
{
    Json values{{"all", 1}};
    if (remove)
        values["delete"] = 1;
    return values;
}

} // namespace

NotificationsController::NotificationsController(QObject* parent) : PagedController(parent)
{
    // Each tick restarts the one-shot timer, so a burst of ticks gives one load, 400 ms after the
    // last.
    tickTimer_.setSingleShot(true);
    tickTimer_.setInterval(kTickDebounceMs);
    connect(&tickTimer_, &QTimer::timeout, this, [this] { load(); });
}

NotificationsController::~NotificationsController() = default;

const QStringList& NotificationsController::filters()
{
    static const QStringList values{QStringLiteral("all"),   QStringLiteral("unread"), QStringLiteral("repairs"),
                                    QStringLiteral("stock"), QStringLiteral("sales"),  QStringLiteral("account"),
                                    QStringLiteral("system")};
    return values;
}

Json NotificationsController::query() const
{
    return Json{{"filter", filter.get().toStdString()}};
}

void NotificationsController::onPayload(const Json& answer, bool replaced)
{
    // Only the first page counts afresh; a later page may be older than a read made meanwhile.
    if (replaced)
        setUnread(int(JsonRead::intv(answer, "unread")));
}

void NotificationsController::onInit()
{
    PagedController::onInit();
    if (PushService* push = PushService::I())
        tickWorker_ = push->refreshTick.listen([this](const int&) { tickTimer_.start(); });
}

void NotificationsController::onClose()
{
    // The listener goes first; a tick after the stop would start the timer again.
    tickWorker_.cancel();
    tickTimer_.stop();
    PagedController::onClose();
}

void NotificationsController::setFilter(const QString& value)
{
    if (value == filter.get())
        return;
    filter = value;
    // Rows of the former tab must not stand under the new one while its answer is awaited.
    items.clear();
    load();
}

void NotificationsController::lowerUnread_()
{
    if (PushService* push = PushService::I(); push && push->unread.get() > 0)
        push->unread.set(push->unread.get() - 1);
}

void NotificationsController::open(const Json& row)
{
    // `row` may refer into the list itself, so what is needed is copied out before patch() changes
    // the rows.
    const NotificationItem item = NotificationItem::from(row);
    if (!item.read) {
        patch(JsonId(item.id), Json{{"read", true}});
        lowerUnread_();
        detached(post_(Json{{"ids", Json::array({item.id})}}));
    }
    if (item.opensSomething()) {
        if (PushService* push = PushService::I())
            push->open(item.data);
    }
}

void NotificationsController::remove(const Json& row)
{
    // Read before removeLocal(), since `row` may be the very element that goes.
    const NotificationItem item = NotificationItem::from(row);
    removeLocal(JsonId(item.id));
    // Stops at 0 when the total is already 0.
    total = std::clamp(total.get() - 1, 0, kMaxTotal);
    if (!item.read)
        lowerUnread_();
    detached(post_(Json{{"ids", Json::array({item.id})}, {"delete", 1}}));
}

QCoro::Task<> NotificationsController::markAll()
{
    // Marks only the rows loaded so far; the request's "all" covers the rest at the service.
    items.update([](QList<Json>& rows) {
        for (Json& row : rows)
            row["read"] = true;
    });
    setUnread(0);
    // The controller may be gone when the answer arrives, so members are reached only through this
    // pointer afterwards.
    QPointer<NotificationsController> self(this);
    co_await post_(readAllValues(false));
    // On the unread tab the marked rows no longer belong; other tabs keep them and need no reload.
    if (self && self->filter.get() == QLatin1String("unread"))
        co_await self->load();
}

QCoro::Task<> NotificationsController::clearAll()
{
    items.clear();
    total = 0;
    setUnread(0);
    QPointer<NotificationsController> self(this);
    co_await post_(readAllValues(true));
    if (self)
        co_await self->load();
}

// Takes the values by value so that they live in the coroutine's frame while it waits. Failures
// deriving from std::exception end here as a notice, so markAll and clearAll go on to their reload
// even then. It uses no member, so a detached call does not depend on the controller staying
// alive.
QCoro::Task<> NotificationsController::post_(Json values)
{
    try {
        const QString endpoint = QStringLiteral("notifications_read");
        const Json answer = co_await ApiClient::I().post(endpoint, std::move(values));
        setUnread(int(JsonRead::intv(answer, "unread")));
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    }
}
