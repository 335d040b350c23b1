#include "core/push/freedesktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QVariantMap>

#include <memory>
#include <stdexcept>

#include <qcoro/qcorosignal.h>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr int kProbeTimeoutMs = 2000;

[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

std::unique_ptr<DesktopNotifier> DesktopNotifier::createDefault()
{
    return std::make_unique<FreedesktopNotifier>();
}

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus))
{}

FreedesktopNotifier::~FreedesktopNotifier() = default;

void FreedesktopNotifier::initialise(const Identity& identity, ClickHandler onClick)
{
    if (!bus_.isConnected())
        fail(QStringLiteral("no session bus: ") + bus_.lastError().message());
    // Asking the server who it is also starts a service that is only activatable.
    const QDBusMessage probe =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetServerInformation"));
    const QDBusMessage answer = bus_.call(probe, QDBus::Block, kProbeTimeoutMs);
    if (answer.type() != QDBusMessage::ReplyMessage)
        fail(QStringLiteral("no notification service: ") + answer.errorMessage());
    if (!ready_) {
        bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                     SLOT(onActionInvoked(uint, QString)));
        bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                     SLOT(onClosed(uint, uint)));
    }
    identity_ = identity;
    onClick_ = std::move(onClick);
    ready_ = true;
}

QCoro::Task<> FreedesktopNotifier::show(int id, QString title, QString body, QString payload)
{
    if (!ready_)
        fail(QStringLiteral("not initialised"));
    const uint replaces = shown_.value(id).serverId;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), identity_.appId}};
    call << identity_.appName << replaces << QString() << title << body
         << QStringList{QStringLiteral("default"), QString()} << hints << int(-1);

    QPointer<FreedesktopNotifier> self(this);
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(bus_.asyncCall(call));
    if (!watcher->isFinished()) {
        auto finished = qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
        co_await finished;
    }
    const QDBusPendingReply<uint> reply = *watcher;
    if (reply.isError())
        fail(reply.error().message());
    if (self)
        self->shown_.insert(id, {reply.value(), payload});
}

void FreedesktopNotifier::cancelAll()
{
    for (const Shown& s : std::as_const(shown_)) {
        bus_.asyncCall(QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"))
                       << s.serverId);
    }
    shown_.clear();
}

void FreedesktopNotifier::onActionInvoked(uint serverId, const QString& action)
{
    if (action != QLatin1String("default"))
        return;
    for (auto it = shown_.cbegin(); it != shown_.cend(); ++it) {
        if (it->serverId == serverId) {
            const QString payload = it->payload;
            if (onClick_)
                onClick_(payload);
            return;
        }
    }
}

void FreedesktopNotifier::onClosed(uint serverId, uint reason)
{
    Q_UNUSED(reason);
    for (auto it = shown_.begin(); it != shown_.end(); ++it) {
        if (it->serverId == serverId) {
            shown_.erase(it);
            return;
        }
    }
}
