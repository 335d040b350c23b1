// The point of sale's routes: the counter "/sales" among the shell's sections, without an
// argument; the sales history is "/sales/history".
#pragma once

#include <QList>

struct SectionRoute;

class SalesRoutes {
public:
    SalesRoutes() = delete;

    static constexpr const char* kCounter = "/sales";
    static constexpr const char* kHistory = "/sales/history";

    static QList<SectionRoute> sectionRoutes();
};
