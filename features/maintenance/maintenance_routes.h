// The maintenance page's root route.
#pragma once

#include <QList>

struct RouteDef;

class MaintenanceRoutes {
public:
    MaintenanceRoutes() = delete;

    static constexpr const char* kMaintenance = "/maintenance";

    static QList<RouteDef> routes();
};
