// The connection check's root route.
#pragma once

#include <QList>

struct RouteDef;

class DiagnosticsRoutes {
public:
    DiagnosticsRoutes() = delete;

    static constexpr const char* kConnectionCheck = "/connection-check";

    static QList<RouteDef> routes();
};
