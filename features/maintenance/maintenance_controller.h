// The maintenance page's state: the service's maintenance object, the quiet re-check every
// 30 seconds while the page shows, and the way back to the splash once maintenance is over.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"
#include "features/maintenance/maintenance_info.h"

#include <QString>
#include <QTimer>

#include <optional>

#include <qcoro/qcorotask.h>

class MaintenanceController : public Controller {
    Q_OBJECT
public:
    static constexpr int kRecheckMs = 30'000;
    static constexpr int kPingTimeoutMs = 8'000;

    // `routeArgument` is the route's argument: a maintenance object, or anything else for none.
    explicit MaintenanceController(const Json& routeArgument = nullptr, QObject* parent = nullptr);
    ~MaintenanceController() override;

    // A copy of the ping answer's "maintenance" object when its "on" is the JSON value true.
    static std::optional<Json> fromPing(const Json& ping);
    // Replaces the root navigator's whole stack by "/maintenance" unless it shows already.
    static void open(const std::optional<Json>& info);
    // The local "HH:MM" of the object's "until", or none when that is not a date-time.
    static std::optional<QString> untilText(const Json& info);

    // The maintenance object as the service sent it.
    Obs<Json> info{Json::object()};
    // A re-check asked for with the button is running.
    Obs<bool> busy{false};

    // What the page shows of `info`, read once per change.
    const MaintenanceInfo& shown() const { return shown_; }
    // The service's message, trimmed, or the standard text.
    QString message() const { return shown_.shownMessage(); }
    std::optional<QString> until() const { return shown_.until; }

    // The button runs it with `silent` false; the timer with true.
    QCoro::Task<> check(bool silent = false);

protected:
    void onInit() override;
    void onClose() override;

private:
    QTimer timer_;
    MaintenanceInfo shown_;
    Subscription infoSub_;
};
