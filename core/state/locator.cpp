/*
 * Keeps the shared instances in one list of keyed entries. insert_() stores a ready object,
 * insertLazy_() a factory that find_() runs on first demand, and remove() and reset() take an
 * entry out before closing and deleting its object. Hooks and factories may call back into the
 * locator and shift the list, so no iterator is used across such a call.
 */
#include "core/state/locator.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

struct Locator::Registry {
    // In registration order, which reset() unwinds; there are few entries, so a vector does.
    std::vector<std::pair<LocatorKey, Entry>> entries;
    std::vector<QList<LocatorKey>*> recorders;
    bool cleanupHooked = false;

    auto findEntry(const LocatorKey& key)
    {
        return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
    }

    void noteNew(const LocatorKey& key)
    {
        // Close and delete what is left while the application object still stands.
        if (!cleanupHooked && QCoreApplication::instance()) {
            qAddPostRoutine(&Locator::reset);
            cleanupHooked = true;
        }
        // Every open recorder gets the key, so an outer record() also reports what a nested one
        // registers.
        for (auto* r : recorders)
            r->append(key);
    }

    // Takes the entry out before deleting it, so a close hook may use the locator freely.
    std::optional<Entry> take(const LocatorKey& key)
    {
        auto it = findEntry(key);
        if (it == entries.end())
            return std::nullopt;
        Entry e = std::move(it->second);
        entries.erase(it);
        return e;
    }
};

Locator::Registry& Locator::registry_()
{
    static Registry r;
    return r;
}

void Locator::destroy_(Entry& entry)
{
    // A lazy entry that was never found has no object, so nothing is closed or deleted.
    if (!entry.object)
        return;
    if (entry.controller)
        entry.controller->close();
    entry.destroy(entry.object);
    entry.object = nullptr;
}

void Locator::insert_(const LocatorKey& key, Entry entry)
{
    auto& r = registry_();
    // A replaced key is not noted as new: if A is already registered, work that puts A and B makes
    // record() return only B.
    if (auto old = r.take(key))
        destroy_(*old);
    else
        r.noteNew(key);
    Controller* controller = entry.controller;
    r.entries.emplace_back(key, std::move(entry));
    // Runs once the entry is stored, so onInit() can find its own instance.
    if (controller)
        controller->init();
}

void Locator::insertLazy_(const LocatorKey& key, Entry entry)
{
    auto& r = registry_();
    if (r.findEntry(key) != r.entries.end())
        return;
    r.entries.emplace_back(key, std::move(entry));
    r.noteNew(key);
}

void* Locator::find_(const LocatorKey& key)
{
    auto& r = registry_();
    auto it = r.findEntry(key);
    if (it == r.entries.end())
        return nullptr;
    if (it->second.object || !it->second.factory)
        return it->second.object;
    // The factory may register other entries, which would move this one: look it up again after.
    auto factory = std::move(it->second.factory);
    auto destroy = it->second.destroy;
    // With the factory gone, a find of the same key while it runs gets nullptr instead of starting
    // a second creation.
    it->second.factory = nullptr;
    const Created made = factory();
    it = r.findEntry(key);
    if (it == r.entries.end()) {
        // Removed while being made: nothing else holds the new instance.
        destroy(made.object);
        return nullptr;
    }
    // Stored before init(), so a find from onInit() returns this instance.
    it->second.object = made.object;
    it->second.controller = made.controller;
    if (made.controller)
        made.controller->init();
    return made.object;
}

bool Locator::isRegistered(const LocatorKey& key)
{
    auto& r = registry_();
    return r.findEntry(key) != r.entries.end();
}

bool Locator::remove(const LocatorKey& key, bool force)
{
    auto& r = registry_();
    auto it = r.findEntry(key);
    if (it == r.entries.end() || (it->second.permanent && !force))
        return false;
    auto e = r.take(key);
    destroy_(*e);
    return true;
}

void Locator::removeAll(const QList<LocatorKey>& keys)
{
    for (const auto& k : keys)
        remove(k, false);
}

QList<LocatorKey> Locator::record(const std::function<void()>& work)
{
    QList<LocatorKey> keys;
    auto& r = registry_();
    r.recorders.push_back(&keys);
    struct Pop {
        Registry& r;
        ~Pop() { r.recorders.pop_back(); }
    } pop{r};
    work();
    return keys;
}

void Locator::reset()
{
    auto& r = registry_();
    // A and B registered in that order are closed as B, then A, so B's close hook can still find
    // A. Entries added by a close hook are taken too.
    while (!r.entries.empty()) {
        auto e = r.take(r.entries.back().first);
        destroy_(*e);
    }
}
