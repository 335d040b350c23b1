/*
 * Asks "ping" again and again while maintenance lasts and goes to the splash once an answer no
 * longer announces it. fromPing() makes that decision, and open() passes the announcing object on
 * as the route's argument. The timer runs from onInit() to onClose() and starts silent checks; a
 * check that is not silent also holds `busy` while it runs.
 */
#include "features/maintenance/maintenance_controller.h"

#include "core/api/api_client.h"
#include "core/state/navigation.h"
#include "core/utils/detached.h"
#include "core/utils/with_timeout.h"
#include "features/maintenance/maintenance_routes.h"

#include <QPointer>

MaintenanceController::MaintenanceController(const Json& routeArgument, QObject* parent) : Controller(parent)
{
    // The first listener: the record is new before anyone else hears of the change.
    infoSub_ = info.listen([this](const Json& object) { shown_ = MaintenanceInfo::from(object); });
    // Set after the listener is in place, so that `shown_` is filled from the argument too.
    if (routeArgument.is_object())
        info.set(routeArgument);
    timer_.setInterval(kRecheckMs);
    connect(&timer_, &QTimer::timeout, this, [this] { detached(check(true)); });
}

MaintenanceController::~MaintenanceController() = default;

void MaintenanceController::onInit()
{
    timer_.start();
}

void MaintenanceController::onClose()
{
    timer_.stop();
}

std::optional<Json> MaintenanceController::fromPing(const Json& ping)
{
    if (!ping.is_object())
        return std::nullopt;
    const auto m = ping.find("maintenance");
    if (m == ping.end() || !m->is_object())
        return std::nullopt;
    // Only a JSON true counts: 1 or "true" is taken as no maintenance. The inner object is
    // returned, not the whole answer.
    const auto on = m->find("on");
    if (on == m->end() || !on->is_boolean() || !on->get<bool>())
        return std::nullopt;
    return *m;
}

void MaintenanceController::open(const std::optional<Json>& object)
{
    const QString route = QString::fromLatin1(MaintenanceRoutes::kMaintenance);
    // Repeated announcements leave a page that is already open as it is.
    if (Navigation::current() == route)
        return;
    Navigation::replace(route, object.value_or(Json::object()));
}

std::optional<QString> MaintenanceController::untilText(const Json& object)
{
    return MaintenanceInfo::from(object).until;
}

QCoro::Task<> MaintenanceController::check(bool silent)
{
    // Only a check that is not silent raises `busy`, so only such a one holds off others.
    if (busy.get())
        co_return;
    if (!silent)
        busy.set(true);
    QPointer<MaintenanceController> self(this);
    std::optional<Json> answer;
    try {
        answer =
            co_await withTimeout(ApiClient::I().get(QStringLiteral("ping")), std::chrono::milliseconds(kPingTimeoutMs));
    } catch (const std::exception&) {
        // A timeout and a failed call both end as no answer.
        answer.reset();
    }
    // The controller may have been destroyed during the wait, so no member is touched before this.
    if (!self)
        co_return;
    // No answer counts as maintenance going on: the page stays and tries again later.
    if (answer) {
        if (std::optional<Json> still = fromPing(*answer)) {
            info.set(*still);
        } else {
            // The timer and `busy` are settled before leaving, as the replaced page may take this
            // controller with it; nothing here uses a member afterwards.
            timer_.stop();
            if (!silent)
                busy.set(false);
            // The splash by name: its header would have the splash and this page include each other.
            Navigation::replace(QStringLiteral("/splash"));
            co_return;
        }
    }
    if (!silent)
        busy.set(false);
}
