#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>

#include "core/state/controller.h"

// Identifies one registration: the registered type and its tag (empty for the untagged one).
struct LocatorKey {
    std::type_index type;
    QString tag;
    bool operator==(const LocatorKey& other) const = default;
};

// The registry of shared instances, by type and tag, on the UI thread. An instance is owned
// by the locator from `put` (or its lazy creation) until removed; removal runs a controller's
// close hook before deleting it. A permanent entry is removed only when forced.
class Locator {
public:
    template <class T>
    static LocatorKey key(const QString& tag = {})
    {
        return LocatorKey{std::type_index(typeid(T)), tag};
    }

    // Registers `instance`, replacing (and closing) an entry already under the same key.
    template <class T>
    static T* put(std::unique_ptr<T> instance, const QString& tag = {}, bool permanent = false)
    {
        T* raw = instance.get();
        insert_(key<T>(tag), Entry{{}, raw, deleter_<T>(), controllerOf_<T>(raw), permanent});
        instance.release();
        return raw;
    }

    // Registers a factory run on the first `find`. Does nothing when the key is registered.
    template <class T>
    static void lazyPut(std::function<std::unique_ptr<T>()> factory, const QString& tag = {}, bool permanent = false)
    {
        auto make = [factory = std::move(factory)]() -> Created {
            T* raw = factory().release();
            return Created{raw, controllerOf_<T>(raw)};
        };
        insertLazy_(key<T>(tag), Entry{std::move(make), nullptr, deleter_<T>(), nullptr, permanent});
    }

    // The registered instance, created now when the entry is lazy; nullptr when none is registered.
    template <class T>
    static T* find(const QString& tag = {})
    {
        return static_cast<T*>(find_(key<T>(tag)));
    }

    template <class T>
    static bool isRegistered(const QString& tag = {})
    {
        return isRegistered(key<T>(tag));
    }
    static bool isRegistered(const LocatorKey& key);

    // Removes and deletes the entry; a permanent one only when `force` is set. False when nothing was removed.
    template <class T>
    static bool remove(const QString& tag = {}, bool force = false)
    {
        return remove(key<T>(tag), force);
    }
    static bool remove(const LocatorKey& key, bool force = false);

    // Removes every non-permanent entry among `keys`, in the given order; missing keys are skipped.
    static void removeAll(const QList<LocatorKey>& keys);

    // Runs `work` and gives the keys it newly registered (with put or lazyPut), in order.
    static QList<LocatorKey> record(const std::function<void()>& work);

    // Removes every entry, permanent ones too, newest first: for the end of the process and for tests.
    static void reset();

private:
    struct Created {
        void* object;
        Controller* controller;
    };
    struct Entry {
        std::function<Created()> factory;
        void* object;
        std::function<void(void*)> destroy;
        Controller* controller;
        bool permanent;
    };

    template <class T>
    static std::function<void(void*)> deleter_()
    {
        return [](void* p) { delete static_cast<T*>(p); };
    }
    template <class T>
    static Controller* controllerOf_(T* p)
    {
        if constexpr (std::is_base_of_v<Controller, T>)
            return static_cast<Controller*>(p);
        else
            return nullptr;
    }

    struct Registry;
    static Registry& registry_();
    static void insert_(const LocatorKey& key, Entry entry);
    static void insertLazy_(const LocatorKey& key, Entry entry);
    static void* find_(const LocatorKey& key);
    static void destroy_(Entry& entry);
};
