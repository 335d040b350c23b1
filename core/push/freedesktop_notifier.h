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

    // Throws when no session bus answers or no notification service runs on it.
    void initialise(const Identity& identity, ClickHandler onClick) override;
    // Notifications here cannot start the application.
    std::optional<QString> launchPayload() override { return std::nullopt; }
    QCoro::Task<> show(int id, QString title, QString body, QString payload) override;
    void cancelAll() override;

private Q_SLOTS:
    void onActionInvoked(uint serverId, const QString& action);
    void onClosed(uint serverId, uint reason);

private:
    struct Shown {
        uint serverId = 0;
        QString payload;
    };

    QDBusConnection bus_;
    Identity identity_;
    ClickHandler onClick_;
    bool ready_ = false;
    QHash<int, Shown> shown_; // by toast id
};
