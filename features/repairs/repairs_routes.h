// The repairs area's routes: the full-screen print page, and the intake form's name (its page is
// still to come).
#pragma once

#include <QList>

struct RouteDef;

class RepairsRoutes {
public:
    RepairsRoutes() = delete;

    static constexpr const char* kPrint = "/repairs/print";
    static constexpr const char* kAdd = "/repairs/add";

    static QList<RouteDef> routes();
};
