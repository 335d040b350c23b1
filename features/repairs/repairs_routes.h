// The repairs area's routes: the full-screen print page.
#pragma once

#include <QList>

struct RouteDef;

class RepairsRoutes {
public:
    RepairsRoutes() = delete;

    static constexpr const char* kPrint = "/repairs/print";

    static QList<RouteDef> routes();
};
