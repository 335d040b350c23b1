#include "features/maintenance/maintenance_controller.h"

#include "core/api/api_client.h"
#include "core/state/navigation.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "core/utils/with_timeout.h"
#include "features/maintenance/maintenance_routes.h"

#include <QDateTime>
#include <QPointer>

MaintenanceController::MaintenanceController(const Json& routeArgument, QObject* parent) : Controller(parent)
{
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
    const auto on = m->find("on");
    if (on == m->end() || !on->is_boolean() || !on->get<bool>())
        return std::nullopt;
    return *m;
}

void MaintenanceController::open(const std::optional<Json>& object)
{
    const QString route = QString::fromLatin1(MaintenanceRoutes::kMaintenance);
    if (Navigation::current() == route)
        return;
    Navigation::replace(route, object.value_or(Json::object()));
}

std::optional<QString> MaintenanceController::untilText(const Json& object)
{
    QString text = JsonRead::str(object, "until").trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!when.isValid() && text.size() > 10 && text[10] == u' ') {
        text[10] = u'T';
        when = QDateTime::fromString(text, Qt::ISODateWithMs);
    }
    if (!when.isValid())
        return std::nullopt;
    return when.toLocalTime().toString(QStringLiteral("HH:mm"));
}

QString MaintenanceController::message() const
{
    const QString m = JsonRead::str(info.get(), "message").trimmed();
    return m.isEmpty() ? tx(QStringLiteral("mnt.text")) : m;
}

QCoro::Task<> MaintenanceController::check(bool silent)
{
    if (busy.get())
        co_return;
    if (!silent)
        busy.set(true);
    QPointer<MaintenanceController> self(this);
    std::optional<Json> answer;
    try {
        answer = co_await withTimeout(ApiClient::I().get(QStringLiteral("ping")), std::chrono::milliseconds(kPingTimeoutMs));
    } catch (const std::exception&) {
        answer.reset();
    }
    if (!self)
        co_return;
    // No answer counts as maintenance going on: the page stays and tries again later.
    if (answer) {
        if (std::optional<Json> still = fromPing(*answer)) {
            info.set(*still);
        } else {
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
