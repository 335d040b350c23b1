// The trading area's routes: the list and the detail of a device as shell sections, and the
// device form on the root navigator.
#pragma once

#include <QList>

struct RouteDef;
struct SectionRoute;

class TradingRoutes {
public:
    TradingRoutes() = delete;

    static constexpr const char* kList = "/trading";
    static constexpr const char* kDetail = "/trading/detail";
    static constexpr const char* kForm = "/trading/form";

    static QList<RouteDef> routes();
    // "/trading", without an argument; "/trading/detail", its argument the device id as an
    // integer (0 when missing).
    static QList<SectionRoute> sectionRoutes();
};
