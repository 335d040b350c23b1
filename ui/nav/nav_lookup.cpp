/*
 * Holds the one process-wide finder that answers route lookups; while it is empty, find gives
 * nullopt.
 */
#include "ui/nav/nav_lookup.h"

namespace {

NavLookup::Finder& finder()
{
    static NavLookup::Finder f;
    return f;
}

} // namespace

void NavLookup::set(Finder f)
{
    finder() = std::move(f);
}

std::optional<NavEntry> NavLookup::find(const QString& route)
{
    return finder() ? finder()(route) : std::nullopt;
}
