// Desktop notifications (toasts) as the push service uses them. Failures are thrown.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class DesktopNotifier {
public:
    struct Identity {
        QString appName;        // "Tolvaren"
        QString appId;          // the application id the desktop files notifications under
        QString activatorClsid; // Windows toast activator
    };
    // Receives the payload text of a clicked toast.
    using ClickHandler = std::function<void(const QString& payload)>;

    virtual ~DesktopNotifier() = default;

    virtual void initialise(const Identity& identity, ClickHandler onClick) = 0;
    // The payload of the toast whose click started the application, if one did.
    virtual std::optional<QString> launchPayload() = 0;
    // A plain toast; a later one with the same id replaces it.
    virtual QCoro::Task<> show(int id, QString title, QString body, QString payload) = 0;
    virtual void cancelAll() = 0;

    // The platform's notifier: freedesktop notifications over the session bus here.
    static std::unique_ptr<DesktopNotifier> createDefault();

protected:
    DesktopNotifier() = default;
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;
};
