/*
 * Turns a ping answer into at most one action, in falling order of urgency: maintenance, a
 * required update, an optional offer. The timer and the return to the foreground both start
 * check(), which fetches the answer and lets required() and optional() read it. Those two are
 * static and keep nothing, so they work on an answer from elsewhere as well. offered_ limits the
 * offer within a run, while a declined version is remembered in AppStorage.
 */
#include "features/update/update_check.h"

#include "core/api/api_client.h"
#include "core/platform/launch.h"
#include "core/state/locator.h"
#include "core/state/navigation.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "core/utils/with_timeout.h"
#include "core/version.h"
#include "features/maintenance/maintenance.h"
#include "features/update/update_routes.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStringList>

#include <array>

#include <qcoro/qcorotimer.h>

namespace {

// Digits within a piece are joined, whatever stands between them: "v2.1.10-b3" gives 2, 1 and 103.
// Missing pieces stay 0, and so does a piece without digits or with a number too large for 64
// bits.
std::array<qint64, 3> versionParts(const QString& text)
{
    std::array<qint64, 3> parts{0, 0, 0};
    const QStringList pieces = text.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < pieces.size() && i < 3; ++i) {
        QString digits;
        for (const QChar c : pieces[i]) {
            if (c >= u'0' && c <= u'9')
                digits += c;
        }
        bool ok = false;
        const qint64 n = digits.toLongLong(&ok);
        parts[size_t(i)] = ok ? n : 0;
    }
    return parts;
}

// The value's text form when the key is present and not null.
std::optional<QString> presentText(const Json& map, const char* key)
{
    if (!map.is_object())
        return std::nullopt;
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return std::nullopt;
    return JsonRead::text(*it);
}

Json windowsNews(const Json& ping)
{
    return JsonRead::mapv(JsonRead::mapv(ping, "updates"), "windows");
}

} // namespace

bool versionLower(const QString& version)
{
    // The first differing piece decides, compared as numbers: 2.1.2 is lower than 2.1.10, which a
    // comparison of texts would deny. Equal versions are not lower.
    const auto ours = versionParts(QStringLiteral(TOLVAREN_VERSION_TEXT));
    const auto theirs = versionParts(version);
    for (size_t i = 0; i < 3; ++i) {
        if (ours[i] != theirs[i])
            return ours[i] < theirs[i];
    }
    return false;
}

UpdateCheck::UpdateCheck(std::function<QDateTime()> clock, QObject* parent)
    : Controller(parent), clock_(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); })
{
    // Counts construction as a check, so the application becoming active right after its start
    // does not ask at once.
    lastCheck_ = clock_();
    timer_.setInterval(kPeriodMs);
    connect(&timer_, &QTimer::timeout, this, [this] { detached(check()); });
}

UpdateCheck::~UpdateCheck() = default;

UpdateCheck* UpdateCheck::I()
{
    return Locator::find<UpdateCheck>();
}

UpdateCheck* UpdateCheck::start()
{
    // The stored connection keeps a second start() from observing the application twice, which
    // would run two checks on each return. Without a GUI application only the timer works.
    if (qGuiApp && !lifecycle_) {
        lifecycle_ =
            connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &UpdateCheck::didChangeAppLifecycleState);
    }
    timer_.start();
    return this;
}

void UpdateCheck::onClose()
{
    timer_.stop();
    disconnect(lifecycle_);
}

bool UpdateCheck::onQuietRoute_()
{
    const QString current = Navigation::current();
    // The splash by name: its header would have the splash and the update check include each other.
    return current == QLatin1String(UpdateRoutes::kUpdate) || current == QLatin1String("/splash")
           || current == QLatin1String(MaintenanceRoutes::kMaintenance);
}

std::optional<Json> UpdateCheck::required(const Json& ping)
{
    const Json windows = windowsNews(ping);
    // The platform's own minimum wins whenever it is present and not null, even if its text is
    // empty; in that case nothing is required. The general minimum is read only when the platform
    // has none.
    const QString min = presentText(windows, "min").value_or(presentText(ping, "min_app_version").value_or(QString()));
    if (min.isEmpty() || !versionLower(min))
        return std::nullopt;
    const Json stores = JsonRead::mapv(ping, "store_urls");
    Json args = Json::object();
    args["min"] = min.toStdString();
    args["url"] = JsonRead::str(windows, "url").toStdString();
    args["android"] = JsonRead::str(stores, "android").toStdString();
    args["ios"] = JsonRead::str(stores, "ios").toStdString();
    return args;
}

std::optional<UpdateOffer> UpdateCheck::optional(const Json& ping)
{
    const Json windows = windowsNews(ping);
    const QString latest = JsonRead::str(windows, "latest");
    const QString url = JsonRead::str(windows, "url");
    // Only the very version that was declined stays hidden: after skipping 2.2.0, an answer naming
    // 2.3.0 is offered again.
    if (latest.isEmpty() || url.isEmpty() || !versionLower(latest) || AppStorage::updateSkipped() == latest)
        return std::nullopt;
    return UpdateOffer{latest, url};
}

QCoro::Task<> UpdateCheck::check()
{
    // Set before the first return, so a check skipped on a quiet route or one that fails also
    // restarts the half-hour count.
    lastCheck_ = clock_();
    if (onQuietRoute_())
        co_return;
    // The service may be destroyed while the request runs, so members may be touched after the
    // wait only if this pointer is still set.
    QPointer<UpdateCheck> self(this);
    std::optional<Json> answer;
    try {
        answer =
            co_await withTimeout(ApiClient::I().get(QStringLiteral("ping")), std::chrono::milliseconds(kPingTimeoutMs));
    } catch (const std::exception&) {
        co_return;
    }
    if (!self || !answer)
        co_return;
    if (std::optional<Json> maintenance = MaintenanceController::fromPing(*answer)) {
        MaintenanceController::open(maintenance);
        co_return;
    }
    if (std::optional<Json> args = required(*answer)) {
        const QString route = QString::fromLatin1(UpdateRoutes::kUpdate);
        // Replacing the page with itself would rebuild it, so the route is compared again here;
        // the user may have moved during the request.
        if (Navigation::current() != route)
            Navigation::replace(route, *args);
        co_return;
    }
    co_await offer(*answer, std::chrono::milliseconds(0));
}

QCoro::Task<> UpdateCheck::offer(Json ping, std::chrono::milliseconds delay)
{
    const std::optional<UpdateOffer> news = optional(ping);
    // A call without news returns before offered_ is set, so it does not use up the run's single
    // offer.
    if (!news || offered_)
        co_return;
    // Set before the wait, so a second call arriving during the delay cannot queue another dialog.
    offered_ = true;
    QPointer<UpdateCheck> self(this);
    if (delay.count() > 0) {
        QTimer wait;
        wait.setSingleShot(true);
        wait.setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5 % early
        wait.start(delay);
        co_await wait;
        if (!self)
            co_return;
    }
    // The route may have changed during the delay. Giving the flag back lets a later check make
    // the offer after all.
    if (onQuietRoute_()) {
        offered_ = false;
        co_return;
    }
    if (presenter_)
        presenter_(*news);
}

void UpdateCheck::declineOffer(const UpdateOffer& offer)
{
    AppStorage::setUpdateSkipped(offer.latest);
}

QCoro::Task<> UpdateCheck::acceptOffer(UpdateOffer offer)
{
    co_await Launch::url(offer.url);
}

void UpdateCheck::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        return;
    // Exactly 1,800 seconds is still too soon. A clock set back gives a negative span, which
    // starts no check either.
    if (lastCheck_.secsTo(clock_()) > kResumeAfterSecs)
        detached(check());
}
