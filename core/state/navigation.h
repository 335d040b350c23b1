// How a controller moves between screens: by route name only, never through a widget. The ui
// floor installs the real navigation (the shell's navigator when there is one, else the root
// navigator); with none installed (tests without a window) a move does nothing and a result
// is none. Pages navigate through the ui floor's AppNav.
#pragma once

#include "core/utils/json.h"

#include <QString>

#include <any>
#include <optional>
#include <type_traits>

#include <qcoro/qcorotask.h>

class Navigation {
public:
    Navigation() = delete;

    class Target {
    public:
        virtual ~Target() = default;
        // Opens `route` in the shell (waiting a little for it to appear), else over everything;
        // completes with the value the route was closed with.
        virtual QCoro::Task<std::any> to(QString route, Json arguments) = 0;
        // Opens a full-screen `route` over everything.
        virtual QCoro::Task<std::any> full(QString route, Json arguments) = 0;
        // Makes `route` the only screen of the window.
        virtual void replace(const QString& route, const Json& arguments) = 0;
        // Makes `route` the only page of the shell; nothing without a shell.
        virtual void section(const QString& route, const Json& arguments) = 0;
        // Whether the shell has a page above its section page.
        virtual bool canGoBack() const = 0;
        // Closes the shell's top page when it has one above its section, else what is open
        // over the shell.
        virtual void back(std::any result) = 0;
        // Closes what is open over everything (a sheet, a dialog, a full-screen page).
        virtual void close(std::any result) = 0;
        // The name of the window's top screen, empty when there is none.
        virtual QString current() const = 0;
    };

    // Installs `target` (not owned; null for none) and gives the one it replaces.
    static Target* install(Target* target);
    static Target* target();

    // A result of another type than the one asked for counts as none.
    template <class T = std::any>
    static QCoro::Task<std::optional<T>> to(QString route, Json arguments = nullptr)
    {
        Target* t = target();
        if (!t)
            co_return std::nullopt;
        co_return as_<T>(co_await t->to(std::move(route), std::move(arguments)));
    }
    template <class T = std::any>
    static QCoro::Task<std::optional<T>> full(QString route, Json arguments = nullptr)
    {
        Target* t = target();
        if (!t)
            co_return std::nullopt;
        co_return as_<T>(co_await t->full(std::move(route), std::move(arguments)));
    }
    static void replace(const QString& route, const Json& arguments = nullptr);
    static void section(const QString& route, const Json& arguments = nullptr);
    static bool canGoBack();
    static void back(std::any result = {});
    static void close(std::any result = {});
    static QString current();

private:
    template <class T>
    static std::optional<T> as_(std::any value)
    {
        if constexpr (std::is_same_v<T, std::any>) {
            if (!value.has_value())
                return std::nullopt;
            return value;
        } else {
            if (T* v = std::any_cast<T>(&value))
                return std::move(*v);
            return std::nullopt;
        }
    }
};
