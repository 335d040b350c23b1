// The required update's root route.
#pragma once

#include <QList>

struct RouteDef;

class UpdateRoutes {
public:
    UpdateRoutes() = delete;

    static constexpr const char* kUpdate = "/update";

    static QList<RouteDef> routes();
};
