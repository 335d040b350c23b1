// Controllers that belong to the signed-in account: made on first use, kept across route
// changes, and deleted together when the account changes.
#pragma once

#include "core/state/locator.h"

#include <QList>

#include <memory>
#include <utility>

class Scoped {
public:
    Scoped() = delete;

    // The registered controller of type T, or a new one from `make`, registered as permanent
    // so that leaving a route never deletes it.
    template <class T, class Make>
    static T* put(Make&& make)
    {
        if (T* existing = Locator::find<T>())
            return existing;
        std::unique_ptr<T> made = std::forward<Make>(make)();
        T* raw = Locator::put<T>(std::move(made), {}, true);
        remember_(Locator::key<T>());
        return raw;
    }

    // The account's controller of type T while one lives, else null; never makes one.
    template <class T>
    static T* find()
    {
        return Locator::find<T>();
    }

    // Deletes the controller of type T now, with its close hook; the next put makes a new one.
    template <class T>
    static bool remove()
    {
        forget_(Locator::key<T>());
        return Locator::remove<T>({}, true);
    }

    // Deletes every remembered controller in registration order, each with its close hook.
    // One that was deleted elsewhere meanwhile is skipped.
    static void clear();

    // The remembered types, in registration order.
    static QList<LocatorKey> registered();

private:
    static void remember_(const LocatorKey& key);
    static void forget_(const LocatorKey& key);
};
