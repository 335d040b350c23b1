// Turns a notification's data into a screen: the one place that knows which payload opens which page.
#pragma once

#include "core/utils/json.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// A notification's `data` object plus "n_id", the notification id as decimal text.
using NotificationPayload = Json;

class NotificationRouter
{
public:
    NotificationRouter() = delete;

    // The shell's navigator, where section pages are pushed.
    static constexpr int kShellNavigatorId = 1;
    static constexpr int kShellWaitTries = 40;
    static constexpr std::chrono::milliseconds kShellWaitStep{250};

    // What the router asks of the signed-in shell: mark a section in the sidebar, and go to a
    // section with an argument. The shell controller sets it while it lives and clears it after.
    struct Shell {
        std::function<void(const QString& section)> setSection;
        std::function<void(const QString& route, const Json& argument)> go;
    };
    static void setShell(std::optional<Shell> shell);
    static bool hasShell();

    // Waits (up to 40 × 250 ms) for a signed-in shell, then opens the payload's target. A payload
    // that arrives with no signed-in account is dropped.
    static QCoro::Task<> open(NotificationPayload payload);

    // How long `open` waits for the shell; tests shorten it. Zero tries restores the default.
    static void setShellWait(int tries, std::chrono::milliseconds step);

private:
    static bool shellReady_();
    static bool signedIn_();
    static void to_(const QString& route, const Json& argument = nullptr);
    static QCoro::Task<> openStore_();
};
