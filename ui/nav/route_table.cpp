/*
 * Resolves a route name to its definition and builds a PageRoute from it, with the fallback
 * definition standing in for a name the list lacks. The search is linear and stops at the first
 * match, so of two routes with one name the later is never reached. Copies of a table share one
 * immutable Data block.
 */
#include "ui/nav/route_table.h"

RouteTable::RouteTable(QList<RouteDef> routes, RouteDef unknown)
    : data_(std::make_shared<const Data>(Data{std::move(routes), std::move(unknown)}))
{}

bool RouteTable::contains(const QString& name) const
{
    for (const auto& r : data_->routes) {
        if (r.name == name)
            return true;
    }
    return false;
}

// The reference points into the shared data, so it stays valid only while a copy of this table is
// alive.
const RouteDef& RouteTable::definition(const QString& name) const
{
    for (const auto& r : data_->routes) {
        if (r.name == name)
            return r;
    }
    return data_->unknown;
}

PageRoute RouteTable::make(const RouteSettings& settings) const
{
    const RouteDef& def = definition(settings.name);
    if (def.binding)
        def.binding(settings.arguments);
    PageRoute route;
    route.page = def.page ? def.page(settings.arguments) : nullptr;
    route.transition = def.transition;
    route.forward = def.forward;
    route.reverse = def.reverse;
    return route;
}

RouteFactory RouteTable::factory() const
{
    // The lambda keeps its own copy of the table, so the factory outlives the object it came from.
    return [table = *this](const RouteSettings& settings) { return table.make(settings); };
}
