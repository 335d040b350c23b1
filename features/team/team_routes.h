// The team's routes among the shell's sections: the staff list, which the HR chips share, and the
// permission matrix, which the settings hub opens.
#pragma once

#include "features/hr/hr.h"

#include <QList>

struct SectionRoute;

class TeamRoutes {
public:
    TeamRoutes() = delete;

    static constexpr const char* kEmployees = HrRoutes::kTeam;
    static constexpr const char* kPermissions = "/settings/permissions";

    static QList<SectionRoute> sectionRoutes();
};
