// The route names of the staff and HR pages on the shell's navigator, with the readers of their
// arguments and the routes of the pages built here.
#pragma once

#include "core/utils/json.h"

#include <QList>

struct SectionRoute;

class HrRoutes {
public:
    HrRoutes() = delete;

    // The staff list, the team section the HR chips share.
    static constexpr const char* kTeam = "/employees";
    // The HR board; its argument {tab} names the tab it opens on.
    static constexpr const char* kBoard = "/employees/hr";
    // The signed-in worker's own attendance.
    static constexpr const char* kMine = "/employees/hr/me";
    // One worker's file: {id, tab, month}.
    static constexpr const char* kEmployee = "/employees/hr/employee";

    // The board's argument: `tab` of a map as text, "today" without one.
    static Json boardArgument(const Json& argument);
    // The worker file's argument: `id` as an integer (0 without one; a non-number is the caller's
    // error, std::invalid_argument), `tab` as text ("pay" without one), `month` as text or null.
    static Json employeeArgument(const Json& argument);

    static QList<SectionRoute> sectionRoutes();
};
