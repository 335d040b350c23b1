/*
 * Runs the start sequence as one coroutine. The "ping" answer comes first: maintenance or a
 * required update ends the run there, before any profile refresh. Otherwise a stored token leads
 * to a refresh whose outcome selects the shell or sign-in, and a missing token selects sign-in
 * directly. The paths that navigate first wait out the minimum and then ask `shown`, because the
 * splash may have gone during the awaits.
 */
#include "features/splash/splash_landing.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/session/session_service.h"
#include "core/state/navigation.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "core/utils/error_log.h"
#include "core/utils/with_timeout.h"
#include "features/auth/auth.h"
#include "features/maintenance/maintenance.h"
#include "features/shell/shell.h"
#include "features/update/update.h"

#include <QPointer>
#include <QTimer>

#include <qcoro/qcorotimer.h>

namespace {

const QString kLogin = QString::fromLatin1(AuthRoutes::kLogin);
const QString kShell = QString::fromLatin1(ShellRoutes::kApp);

// Sleeps for what is left of the minimum, then measures again. After 400 ms the timer gets 700 ms;
// if it fires at 1099 ms, the loop waits 1 ms more. Once 1100 ms have passed it returns without a
// timer.
QCoro::Task<> waitRest(const QElapsedTimer& since)
{
    // A coarse timer may fire a little early; the minimum is a minimum.
    while (since.elapsed() < SplashLanding::kMinimum.count()) {
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        timer.start(int(SplashLanding::kMinimum.count() - since.elapsed()));
        co_await timer;
    }
}

void replaceAll(const QString& route, const Json& arguments = nullptr)
{
    Navigation::replace(route, arguments);
}

// Gives the refresh a result, so the caller can tell finished from timed out.
QCoro::Task<bool> refreshed(QPointer<SessionService> session)
{
    if (session)
        co_await session->refreshMe();
    co_return true;
}

// An empty object counts as no profile, like a null session.
bool hasProfile(const SessionService* session)
{
    if (!session)
        return false;
    const Json& profile = session->profile.get();
    return profile.is_object() && !profile.empty();
}

} // namespace

// Maintenance is tested before the status, so it wins even with a 401. A 401 leads to sign-in even
// with a stored profile; another failure, such as a 500 or no status at all, keeps a user with a
// profile in the shell.
std::optional<QString> SplashLanding::afterRefreshFailure(const QString& code, std::optional<int> status,
                                                          bool storedProfile)
{
    if (code == QLatin1String("maintenance"))
        return std::nullopt;
    if (status == 401)
        return kLogin;
    return storedProfile ? kShell : kLogin;
}

QCoro::Task<> SplashLanding::run(QElapsedTimer since, std::function<bool()> shown)
{
    QPointer<SessionService> session(SessionService::I());

    std::optional<Json> ping;
    try {
        auto asked = withTimeout(ApiClient::I().get(QStringLiteral("ping")), kPingTimeout);
        ping = co_await asked;
    } catch (...) {
        // No news this start: the periodic update check catches up later.
    }
    if (ping) {
        if (const std::optional<Json> maintenance = MaintenanceController::fromPing(*ping)) {
            co_await waitRest(since);
            if (shown())
                MaintenanceController::open(maintenance);
            co_return;
        }
        if (const std::optional<Json> update = UpdateCheck::required(*ping)) {
            co_await waitRest(since);
            if (shown())
                replaceAll(QString::fromLatin1(UpdateRoutes::kUpdate), *update);
            co_return;
        }
        // Detached, so the landing does not wait for the offer.
        if (UpdateCheck* check = UpdateCheck::I())
            detached(check->offer(*ping));
    }

    QString target = kLogin;
    const QString token = AppStorage::token().value_or(QString());
    if (!token.isEmpty() && session) {
        try {
            // Left running when late: its answer still updates the profile, or signs out on a 401.
            auto refresh = withTimeout(refreshed(session), kRefreshTimeout);
            if (co_await refresh)
                target = kShell;
            else
                target = *afterRefreshFailure(ApiException::kTimeout, std::nullopt, hasProfile(session));
        } catch (const ApiException& e) {
            const std::optional<QString> next = afterRefreshFailure(e.code(), e.status(), hasProfile(session));
            // Ends without navigating, so the maintenance page is not replaced by the shell or
            // sign-in.
            if (!next)
                co_return;
            target = *next;
        } catch (...) {
            // Not a failure of the service: logged, and the landing treats it as one.
            ErrorLog::logCurrentException();
            target = hasProfile(session) ? kShell : kLogin;
        }
    }

    co_await waitRest(since);
    if (shown())
        replaceAll(target);
}
