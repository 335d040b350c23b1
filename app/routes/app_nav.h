// How every screen navigates by route name: into the shell's navigator when it exists,
// otherwise into the root navigator.
#pragma once

#include "app/routes/shell_routes.h"
#include "core/state/navigator.h"
#include "core/utils/json.h"

#include <QString>

#include <any>
#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

class AppNav {
public:
    AppNav() = delete;

    static constexpr int kShellWaitTries = 40;
    static constexpr std::chrono::milliseconds kShellWaitStep{250};

    // The shell's navigator, or null while there is no shell.
    static Navigator* shell() { return Navigator::byId(ShellRoutes::kNavigatorId); }

    // Pushes on the shell navigator, waiting up to 40 × 250 ms for it to appear (a notification
    // opened during start-up); after that, on the root navigator. The result counts only when
    // it is a T.
    template <class T = std::any>
    static QCoro::Task<std::optional<T>> to(QString route, Json args = nullptr)
    {
        Navigator* nav = shell();
        for (int i = 0; !nav && i < shellWaitTries(); ++i) {
            auto wait = QCoro::sleepFor(shellWaitStep());
            co_await wait;
            nav = shell();
        }
        if (!nav)
            nav = Navigator::root();
        if (!nav)
            co_return std::nullopt;
        auto pushed = nav->push<T>(route, args);
        co_return co_await pushed;
    }

    // Pushes a full-screen page on the root navigator, above the shell.
    template <class T = std::any>
    static QCoro::Task<std::optional<T>> full(QString route, Json args = nullptr)
    {
        Navigator* root = Navigator::root();
        if (!root)
            co_return std::nullopt;
        auto pushed = root->push<T>(route, args);
        co_return co_await pushed;
    }

    // Makes `route` the only page of the shell's stack; nothing without a shell.
    static void section(const QString& route, const Json& args = nullptr);
    // Pops the shell navigator when it can, else closes what the root navigator has on top.
    static void back(std::any result = {});
    // Pops the root navigator (a dialog, a sheet or a full-screen page) when it can.
    static void close(std::any result = {});

    // How long `to` waits for the shell; tests shorten it. Zero tries restores the default.
    static void setShellWait(int tries, std::chrono::milliseconds step);
    static int shellWaitTries();
    static std::chrono::milliseconds shellWaitStep();
};
