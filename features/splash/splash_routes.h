// The splash's root route.
#pragma once

#include <QList>

// Incomplete here: a caller of `routes()` needs the full definition.
struct RouteDef;

class SplashRoutes {
public:
    SplashRoutes() = delete;

    static constexpr const char* kSplash = "/splash";

    static QList<RouteDef> routes();
};
