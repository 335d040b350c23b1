// Desktop notifications through the org.freedesktop.Notifications service of the session bus.
#pragma once

#include "core/push/desktop_notifier.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>

class FreedesktopNotifier : public QObject, public DesktopNotifier {
    Q_OBJECT
public:
    explicit FreedesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~FreedesktopNotifier() override;

    // Throws when there is no session bus. Whether a notification service runs on it is asked
    // without waiting: a toast asked for before the answer waits for it, and fails without a service.
    void initialise(const Identity& identity, ClickHandler onClick) override;
    // Notifications here cannot start the application.
    std::optional<QString> launchPayload() override { return std::nullopt; }
    QCoro::Task<> show(int id, QString title, QString body, QString payload) override;
    void cancelAll() override;

Q_SIGNALS:
    // The notification service answered the question of `initialise`, or never will.
    void serverAsked();

private Q_SLOTS:
    void onActionInvoked(uint serverId, const QString& action);
    void onClosed(uint serverId, uint reason);

private:
    struct Shown {
        uint serverId = 0;
        QString payload;
    };

    enum class Server {
        Asking,
        Answered,
        Missing
    };
    // Asks again when the answer is an error and `attempts` allows another.
    void askServer_(int attempts);

    QDBusConnection bus_;
    Identity identity_;
    ClickHandler onClick_;
    bool ready_ = false;
    Server server_ = Server::Asking;
    QString serverError_;
    quint64 asked_ = 0;       // the newest question; an older answer is dropped
    QHash<int, Shown> shown_; // by toast id
};
