// The debts area's routes: "/debts" among the shell's sections, without an argument; one
// customer's account is "/debts/account", its argument the customer id.
#pragma once

#include <QList>

struct SectionRoute;

class DebtsRoutes {
public:
    DebtsRoutes() = delete;

    static constexpr const char* kList = "/debts";
    static constexpr const char* kAccount = "/debts/account";

    static QList<SectionRoute> sectionRoutes();
};
