#pragma once

#include "ui/nav/route.h"

// Told of every change of a navigator's stack, after the change. `previous` is the route below
// the pushed one, the one uncovered by a pop or below a removed one; null when there is none.
class RouteObserver {
public:
    virtual ~RouteObserver() = default;
    virtual void didPush(const RouteSettings& route, const RouteSettings* previous) { (void)route, (void)previous; }
    virtual void didPop(const RouteSettings& route, const RouteSettings* previous) { (void)route, (void)previous; }
    virtual void didReplace(const RouteSettings& newRoute, const RouteSettings& oldRoute)
    {
        (void)newRoute, (void)oldRoute;
    }
    virtual void didRemove(const RouteSettings& route, const RouteSettings* previous) { (void)route, (void)previous; }
};
