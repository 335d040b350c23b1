/*
 * Polls the service for notifications while an account is signed in, shows them as toasts and
 * routes opened ones to a screen. The shell reports ready, then sign-in registers the device and
 * starts the timer; timer ticks, foreground returns and clicks all end in the same serialised
 * check. An opened payload goes through the opener, or waits in a single pending slot until the
 * shell is ready. Coroutines here hold a weak pointer to the service, and those that wait for the
 * server also compare a session counter, so that answers arriving after a sign-out are dropped.
 */
#include "core/push/push_service.h"

#include "core/api/api_client.h"
#include "core/session/device_identity.h"
#include "core/session/session_service.h"
#include "core/state/locator.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "core/utils/detached.h"
#include "core/utils/json_limits.h"
#include "core/utils/json_read.h"
#include "core/version.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimeZone>
#include <QtDebug>

namespace {

// Gives nullopt for empty text, for text that does not parse and for JSON that is not an object;
// "[1]" parses but is refused because it is an array.
std::optional<Json> decodeObject(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    std::optional<Json> j = JsonLimits::parse(text.toStdString());
    if (!j || !j->is_object())
        return std::nullopt;
    return j;
}

} // namespace

PushService::PushService(std::unique_ptr<DesktopNotifier> notifier, QObject* parent)
    : Controller(parent), notifier_(std::move(notifier))
{
    // Only the interval is set here; the timer starts in startPolling_, after sign-in.
    timer_.setInterval(kPollMs);
    connect(&timer_, &QTimer::timeout, this, [this] { detached(check_()); });
}

PushService::~PushService() = default;

PushService* PushService::I()
{
    return Locator::find<PushService>();
}

void PushService::onInit()
{
    const std::optional<Json> stored = AppStorage::container().get(QLatin1String(kEnabledKey));
    // Only a stored boolean false switches toasts off; a missing value or one of another type
    // counts as on.
    enabled.set(!(stored && stored->is_boolean() && !stored->get<bool>()));

    // A program without a GUI (the logic floor's tests) has no application state to follow.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        lifecycle_ =
            connect(gui, &QGuiApplication::applicationStateChanged, this, &PushService::didChangeAppLifecycleState);
    }
    // The session service signs out (or ends a refused session) by clearing the profile and the token.
    if (SessionService* session = SessionService::I()) {
        QPointer<SessionService> watched(session);
        // loggedIn() reads the stored token, so this works only because the session service clears
        // the token before it replaces the profile.
        sessionWatch_ = session->profile.listen([this, watched](const Json&) {
            if (watched && !watched->loggedIn())
                onSignedOut();
        });
    }
    initLocal_();
}

void PushService::onClose()
{
    timer_.stop();
    disconnect(lifecycle_);
    sessionWatch_.cancel();
}

// Runs from onInit, before the shell is ready, so a launch payload is parked in pending_ for
// onShellReady.
void PushService::initLocal_()
{
    if (!notifier_)
        notifier_ = DesktopNotifier::createDefault();
    const DesktopNotifier::Identity identity{QLatin1String(kAppName), QLatin1String(kAppId),
                                             QLatin1String(kActivatorClsid)};
    QPointer<PushService> self(this);
    const auto onClick = [self](const QString& payload) {
        if (self)
            self->openClicked_(payload);
    };
    try {
        // One failed initialise is retried at once. If the second also throws, localReady_ stays
        // false and showLocal_ skips toasts while polling goes on.
        try {
            notifier_->initialise(identity, onClick);
        } catch (const std::exception&) {
            notifier_->initialise(identity, onClick);
        }
    } catch (const std::exception& e) {
        qDebug().noquote() << "[PUSH] local notifications unavailable:" << e.what();
        return;
    }
    // Set before the launch payload is read, so a failure there does not turn toasts off.
    localReady_ = true;
    try {
        if (const std::optional<QString> launched = notifier_->launchPayload()) {
            if (std::optional<Json> payload = decodeObject(*launched))
                pending_ = std::move(*payload);
        }
    } catch (const std::exception& e) {
        qDebug().noquote() << "[PUSH] launch details failed:" << e.what();
    }
}

void PushService::openClicked_(const QString& payloadText)
{
    if (std::optional<Json> payload = decodeObject(payloadText))
        open_(*payload);
}

// Both flags are needed to route at once. Otherwise the payload takes the single pending slot, and
// a second click before the shell is ready replaces the first.
void PushService::open_(const NotificationPayload& payload)
{
    if (signedIn_ && shellReady_)
        detached(routeAndCheck_(payload));
    else
        pending_ = payload;
}

// The check waits until the opener has finished, so the unread count is fetched after the screen
// was opened.
QCoro::Task<> PushService::routeAndCheck_(NotificationPayload payload)
{
    QPointer<PushService> self(this);
    co_await announce_(std::move(payload));
    if (self)
        co_await self->check_();
}

void PushService::open(NotificationPayload payload)
{
    detached(announce_(std::move(payload)));
}

QCoro::Task<> PushService::announce_(NotificationPayload payload)
{
    if (!opener_) {
        qDebug().noquote() << "[PUSH] an opened notification has nowhere to go";
        co_return;
    }
    // A copy: the service may go while the screen opens.
    const Opener opener = opener_;
    co_await opener(std::move(payload));
}

void PushService::onShellReady()
{
    shellReady_ = true;
    std::optional<NotificationPayload> payload = std::move(pending_);
    // Moving from an optional leaves it engaged; without the reset the next ready shell would
    // announce an emptied payload.
    pending_.reset();
    if (payload) {
        // The service is the timer's context object, so the delayed opening is cancelled if the
        // service is destroyed first.
        QTimer::singleShot(kOpenDelayMs, this, [this, p = std::move(*payload)] { detached(announce_(p)); });
    }
    detached(check_());
}

QCoro::Task<> PushService::onSignedIn()
{
    // Set before registering, because registerDevice returns at once while this is false.
    signedIn_ = true;
    // Another account (acting as staff, another branch) starts its own count: its old
    // notifications are not news.
    const QString token = AppStorage::token().value_or(QString());
    // With an unchanged token the position is kept, so switching notifications on again through
    // setEnabled does not skip what arrived meanwhile.
    if (token != signedInToken_)
        sinceId_ = 0;
    signedInToken_ = token;

    QPointer<PushService> self(this);
    co_await registerDevice();
    if (!self || !signedIn_)
        co_return;
    startPolling_();
}

void PushService::startPolling_()
{
    // The first tick comes a full interval later, hence the immediate check.
    timer_.start();
    detached(check_());
}

Json PushService::registrationRecord() const
{
    Json record = Json::object();
    record["installation_id"] = DeviceIdentity::installationId().toStdString();
    const Json device = DeviceIdentity::info();
    for (const auto& [key, value] : device.items())
        record[key] = value;
    record["app_version"] = TOLVAREN_VERSION_TEXT;
    QString lang = Translation::instance().language();
    if (lang.isEmpty())
        lang = QStringLiteral("en");
    record["lang"] = lang.toStdString();
    record["tz"] = QString::fromUtf8(QTimeZone::systemTimeZoneId()).toStdString();
    record["push_token"] = "";
    record["push_provider"] = "poll";
    record["push_enabled"] = enabled.get() ? 1 : 0;
    return record;
}

// A failed registration is only logged, so onSignedIn still goes on to start polling.
QCoro::Task<> PushService::registerDevice()
{
    if (!signedIn_)
        co_return;
    const quint64 session = session_;
    QPointer<PushService> self(this);
    try {
        const Json answer = co_await ApiClient::I().post(QStringLiteral("devices_register"), registrationRecord());
        if (!self || session != self->session_)
            co_return;
        pushServer.set(JsonRead::boolv(answer, "push_server"));
        unread.set(int(JsonRead::intv(answer, "unread")));
    } catch (const std::exception& e) {
        qDebug().noquote() << "[PUSH] register failed:" << e.what();
    }
}

QCoro::Task<> PushService::check_()
{
    if (!signedIn_)
        co_return;
    // One poll at a time: a check asked for meanwhile runs once the current one is done.
    if (polling_) {
        pollAgain_ = true;
        co_return;
    }
    polling_ = true;
    QPointer<PushService> self(this);
    do {
        // Cleared before the poll, not after, so that a request made while it runs is noticed by
        // the loop condition. Several such requests lead to one further poll.
        pollAgain_ = false;
        co_await poll_();
        if (!self)
            co_return;
    } while (pollAgain_ && signedIn_);
    polling_ = false;
}

// Asks for what is newer than sinceId_. For example, from 0 an answer with last_id 40 shows
// nothing and stores 40; if the next answer lists 41 and 42, both are shown and 42 is stored.
QCoro::Task<> PushService::poll_()
{
    const quint64 session = session_;
    const qint64 since = sinceId_;
    QPointer<PushService> self(this);
    Json answer;
    // Built outside the co_await expression: g++ 12 mis-compiles literals inside it.
    const QString endpoint = QStringLiteral("notifications_unread");
    Json query = Json::object();
    query["since_id"] = since;
    try {
        answer = co_await ApiClient::I().get(endpoint, query);
    } catch (const std::exception&) {
        co_return;
    }
    // A sign-out while the request ran: the answer belongs to the account that left.
    if (!self || session != session_ || !signedIn_)
        co_return;
    if (JsonRead::boolv(answer, "_offline"))
        co_return;

    const int oldUnread = unread.get();
    unread.set(int(JsonRead::intv(answer, "unread")));
    const qint64 lastId = JsonRead::intv(answer, "last_id");

    // The first answer after start or sign-in only records where the list stands.
    if (since > 0) {
        const QList<Json> latest = JsonRead::listv(answer, "latest");
        // Walked from the end, so a list with the newest entry first produces its toasts oldest
        // first.
        for (qsizetype i = latest.size() - 1; i >= 0; --i) {
            const Json& item = latest[i];
            const qint64 id = JsonRead::intv(item, "id");
            NotificationPayload payload = JsonRead::mapv(item, "data");
            payload["n_id"] = QString::number(id).toStdString();
            const QString title = JsonRead::str(item, "title");
            const QString body = JsonRead::str(item, "body");
            co_await showLocal_(title, body, std::move(payload), id);
            if (!self || session != session_)
                co_return;
        }
    }

    // Nothing newer arrived. The lists are still told to refresh when the unread count moved, as
    // when something was read on another device.
    if (since >= lastId) {
        if (unread.get() != oldUnread)
            refreshTick.set(refreshTick.get() + 1);
        co_return;
    }
    if (since > 0)
        refreshTick.set(refreshTick.get() + 1);
    sinceId_ = lastId;
}

QCoro::Task<> PushService::showLocal_(QString title, QString body, NotificationPayload payload, qint64 id)
{
    if (!localReady_ || !enabled.get())
        co_return;
    try {
        // Keeps the low 31 bits, so the toast id is never negative: 2147483653 becomes 5.
        co_await notifier_->show(int(id & 0x7FFFFFFF), title, body, QString::fromStdString(payload.dump()));
    } catch (const std::exception& e) {
        qDebug().noquote() << "[PUSH] show failed:" << e.what();
    }
}

QCoro::Task<> PushService::setEnabled(bool on)
{
    enabled.set(on);
    AppStorage::container().set(QLatin1String(kEnabledKey), on);
    // Switching on runs the whole sign-in path, which registers and restarts the timer. Otherwise
    // only the record is sent, and while signed out registerDevice does nothing, leaving just the
    // stored choice.
    if (on && signedIn_)
        co_await onSignedIn();
    else
        co_await registerDevice();
}

void PushService::onSignedOut()
{
    signedIn_ = false;
    shellReady_ = false;
    timer_.stop();
    unread.set(0);
    sinceId_ = 0;
    // Requests still running hold the old number, so registerDevice and poll_ discard their
    // answers when they resume.
    ++session_;
    signedInToken_.clear();
    // A toast of the account that left must not open a screen for the next one.
    pending_.reset();
    // Removes toasts of the account that left. Errors are swallowed because the state above is
    // already reset and sign-out must not fail on them.
    if (localReady_) {
        try {
            notifier_->cancelAll();
        } catch (...) {
        }
    }
}

void PushService::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive && signedIn_)
        detached(check_());
}
