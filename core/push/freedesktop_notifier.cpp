/*
 * Sends toasts to the session bus's notification service and turns clicks back into payloads.
 * Initialising subscribes to the service's signals and sends a probe; a toast requested before the
 * probe settles is suspended until then. A table links the caller's toast id to the server's id
 * and the payload: showing fills it, closing and cancelling empty it, and a click searches it.
 * Initialising must come first, or showing throws.
 */
#include "core/push/freedesktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QVariantMap>
#include <QtDebug>

#include <memory>
#include <stdexcept>

#include <qcoro/qcorosignal.h>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr int kProbeTimeoutMs = 2000;
// A service that is still starting may refuse the first question.
constexpr int kProbeAttempts = 2;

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
    // Subscriptions are made on the first call only; a repeated call just replaces the identity
    // and the handler and asks the service again.
    if (!ready_) {
        bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                     SLOT(onActionInvoked(uint, QString)));
        bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                     SLOT(onClosed(uint, uint)));
    }
    identity_ = identity;
    onClick_ = std::move(onClick);
    ready_ = true;
    // Not waited for: start-up goes on while the bus answers, or starts the service.
    askServer_(kProbeAttempts);
}

void FreedesktopNotifier::askServer_(int attempts)
{
    // Asking the server who it is also starts a service that is only activatable.
    const QDBusMessage probe =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetServerInformation"));
    server_ = Server::Asking;
    // The callback keeps the number of its question. If initialise runs twice, the first answer
    // carries 1 while asked_ is 2, so it cannot settle the state for the second.
    const quint64 asked = ++asked_;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(probe, kProbeTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, attempts, asked] {
        watcher->deleteLater();
        if (asked != asked_)
            return;
        // With two attempts, a first error asks again with one left and a second error ends in
        // Missing. Nothing is emitted in between, so waiting toasts sleep through the retry.
        if (watcher->isError() && attempts > 1) {
            askServer_(attempts - 1);
            return;
        }
        if (watcher->isError()) {
            server_ = Server::Missing;
            serverError_ = watcher->error().message();
            qDebug().noquote() << "[PUSH] local notifications unavailable: no notification service:" << serverError_;
        } else {
            server_ = Server::Answered;
        }
        // Emitted after server_ has its final value, because a resumed show() reads it at once.
        Q_EMIT serverAsked();
    });
}

QCoro::Task<> FreedesktopNotifier::show(int id, QString title, QString body, QString payload)
{
    if (!ready_)
        fail(QStringLiteral("not initialised"));
    QPointer<FreedesktopNotifier> self(this);
    if (server_ == Server::Asking) {
        co_await qCoro(this, &FreedesktopNotifier::serverAsked);
        if (!self)
            co_return;
    }
    if (server_ == Server::Missing)
        fail(QStringLiteral("no notification service: ") + serverError_);
    // An id not in the table yields a default entry with server id 0, which requests a new
    // notification; a known id replaces its earlier toast.
    const uint replaces = shown_.value(id).serverId;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), identity_.appId}};
    // Order and types must match the Notify signature; -1 leaves the expiry time to the server.
    // Actions are key and label pairs, and "default" is the key onActionInvoked accepts.
    call << identity_.appName << replaces << QString() << title << body
         << QStringList{QStringLiteral("default"), QString()} << hints << int(-1);

    // Owned by the coroutine, not by this object, so the reply can still be read if the notifier
    // is destroyed during the wait.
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
            // Copied first, since the handler may lead to cancelAll(), which would destroy the
            // entry.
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
