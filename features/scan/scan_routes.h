// The code scan page's root route: full screen over everything, fading in.
#pragma once

#include <QList>

struct RouteDef;

class ScanRoutes {
public:
    ScanRoutes() = delete;

    static constexpr const char* kScan = "/scan";

    static QList<RouteDef> routes();
};
