// How every page navigates by route name: into the shell's navigator when it exists,
// otherwise into the root navigator. It is also the navigation controllers reach through the
// core's route-name interface.
#pragma once

#include "core/utils/json.h"
#include "ui/nav/navigator.h"

#include <QString>

#include <any>
#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

class AppNav {
public:
    AppNav() = delete;

    // The shell's own navigator: every section page of the signed-in application is one of its routes.
    static constexpr int kShellNavigatorId = 1;
    static constexpr int kShellWaitTries = 40;
    static constexpr std::chrono::milliseconds kShellWaitStep{250};

    // The shell's navigator, or null while there is no shell.
    static Navigator* shell() { return Navigator::byId(kShellNavigatorId); }
    // Waits up to 40 × 250 ms for the shell's navigator (a notification opened during start-up);
    // null when none came.
    static QCoro::Task<Navigator*> waitForShell();

    // Pushes on the shell navigator once it is there; after the wait, on the root navigator.
    // The result counts only when it is a T.
    template <class T = std::any>
    static QCoro::Task<std::optional<T>> to(QString route, Json args = nullptr)
    {
        Navigator* nav = co_await waitForShell();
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

    // Makes `route` the root navigator's only page.
    static void replace(const QString& route, const Json& args = nullptr);
    // Puts `route` in place of the root navigator's top page.
    static void replaceTop(const QString& route, const Json& args = nullptr);
    // Makes `route` the only page of the shell's stack; nothing without a shell.
    static void section(const QString& route, const Json& args = nullptr);
    // Pops the shell navigator when it can, else closes what the root navigator has on top.
    static void back(std::any result = {});
    // Pops the root navigator (a dialog, a sheet or a full-screen page) when it can.
    static void close(std::any result = {});
    // Asks the root navigator's top page to close, as the back key does: the page's back
    // interceptor may take the request instead.
    static void requestClose();
    // Back to `route` on the root navigator: nothing while it is on top, a close when it lies
    // right beneath the top page, else `route` in place of the top page.
    static void backTo(const QString& route);
    // The root navigator's top route, empty without one.
    static QString current();

    // How long `to` waits for the shell; tests shorten it. Zero tries restores the default.
    static void setShellWait(int tries, std::chrono::milliseconds step);
    static int shellWaitTries();
    static std::chrono::milliseconds shellWaitStep();
};
