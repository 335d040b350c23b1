// The expenses area's route: "/expenses" among the shell's sections, without an argument.
#pragma once

#include <QList>

struct SectionRoute;

class ExpensesRoutes {
public:
    ExpensesRoutes() = delete;

    static constexpr const char* kExpenses = "/expenses";

    static QList<SectionRoute> sectionRoutes();
};
