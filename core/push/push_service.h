// Notification polling: registers this installation once the signed-in shell is ready, asks the
// service every minute for news, shows a desktop toast for each new notification and keeps the
// unread count and the refresh counter that the bell and the notification list follow.
#pragma once

#include "core/push/desktop_notifier.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QMetaObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

// A notification's `data` object plus "n_id", the notification id as decimal text.
using NotificationPayload = Json;

class PushService : public Controller {
    Q_OBJECT
public:
    static constexpr int kPollMs = 60'000;
    static constexpr int kOpenDelayMs = 500;
    static constexpr const char* kAppName = "Tolvaren";
    static constexpr const char* kAppId = "Tolvaren.App";
    static constexpr const char* kActivatorClsid = "6f2c1f0e-8b8a-4c55-9f58-1a1e6b0f2c11";
    static constexpr const char* kEnabledKey = "push_enabled";

    // Without a notifier the platform's own is used.
    explicit PushService(std::unique_ptr<DesktopNotifier> notifier = nullptr, QObject* parent = nullptr);
    ~PushService() override;

    // The registered service, or nullptr.
    static PushService* I();

    // Where an opened notification goes (the start-up hands in the notification router); until
    // one is set, an opened payload is dropped.
    using Opener = std::function<QCoro::Task<>(NotificationPayload payload)>;
    void setOpener(Opener opener) { opener_ = std::move(opener); }
    // Shows the screen an opened notification's payload names, through the opener; the inbox's
    // tap comes here so that no feature reaches the router itself.
    void open(NotificationPayload payload);

    Obs<int> unread{0};
    Obs<int> refreshTick{0};
    Obs<bool> pushServer{false};
    // Stays false: there is no cloud push channel on this platform.
    Obs<bool> fcmActive{false};
    Obs<bool> enabled{true};

    // Id of the newest notification already seen; 0 before the first answer.
    qint64 sinceId() const { return sinceId_; }
    bool localReady() const { return localReady_; }

    // Called by the shell controller when the signed-in shell is ready: onShellReady first.
    void onShellReady();
    QCoro::Task<> onSignedIn();
    // Posts the registration record; does nothing while signed out. Run again after a language change.
    QCoro::Task<> registerDevice();
    // Back to the signed-out state; a payload waiting for the shell is dropped.
    void onSignedOut();
    // The notification switch of this device; polling goes on either way, only toasts stop.
    QCoro::Task<> setEnabled(bool on);
    // A return to the foreground checks at once while signed in.
    void didChangeAppLifecycleState(Qt::ApplicationState state);

    // The registration record, keys in the order the service expects.
    Json registrationRecord() const;

protected:
    void onInit() override;
    void onClose() override;

private:
    void initLocal_();
    void open_(const NotificationPayload& payload);
    QCoro::Task<> announce_(NotificationPayload payload);
    QCoro::Task<> routeAndCheck_(NotificationPayload payload);
    void openClicked_(const QString& payloadText);
    QCoro::Task<> check_();
    QCoro::Task<> poll_();
    QCoro::Task<> showLocal_(QString title, QString body, NotificationPayload payload, qint64 id);
    void startPolling_();

    Subscription sessionWatch_;
    std::unique_ptr<DesktopNotifier> notifier_;
    qint64 sinceId_ = 0;
    bool signedIn_ = false;
    bool shellReady_ = false;
    bool localReady_ = false;
    std::optional<NotificationPayload> pending_;
    Opener opener_;
    QTimer timer_;
    QMetaObject::Connection lifecycle_;
    // Grows at every sign-out, so that a poll answered afterwards is dropped.
    quint64 session_ = 0;
    QString signedInToken_;
    bool polling_ = false;
    bool pollAgain_ = false;
};
