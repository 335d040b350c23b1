// Turns a notification's data into a screen: the one place that knows which payload opens which page.
#pragma once

#include "core/push/push_service.h"
#include "core/utils/json.h"

#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class NotificationRouter {
public:
    NotificationRouter() = delete;

    // What the router asks of the signed-in shell: mark a section in the sidebar, and go to a
    // section with an argument. Unless one is set (tests), the shell controller does both.
    struct Shell {
        std::function<void(const QString& section)> setSection;
        std::function<void(const QString& route, const Json& argument)> go;
    };
    static void setShell(std::optional<Shell> shell);

    // Waits (as AppNav does) for the shell, then opens the payload's target. A payload that
    // arrives with no signed-in account is dropped.
    static QCoro::Task<> open(NotificationPayload payload);

private:
    static bool signedIn_();
    static void to_(const QString& route, const Json& argument = nullptr);
    static QCoro::Task<> openStore_();
};
