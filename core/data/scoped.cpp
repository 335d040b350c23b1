#include "core/data/scoped.h"

namespace {

QList<LocatorKey>& cleanups()
{
    static QList<LocatorKey> keys;
    return keys;
}

} // namespace

void Scoped::remember_(const LocatorKey& key)
{
    // A type made again after being deleted keeps its first place in the order.
    if (!cleanups().contains(key))
        cleanups().append(key);
}

void Scoped::forget_(const LocatorKey& key)
{
    cleanups().removeAll(key);
}

void Scoped::clear()
{
    // Taken out first: a close hook that asks for a controller starts a new registry.
    const QList<LocatorKey> keys = std::exchange(cleanups(), {});
    for (const LocatorKey& key : keys)
        Locator::remove(key, true);
}

QList<LocatorKey> Scoped::registered()
{
    return cleanups();
}
