/*
 * Pairs each of the two team paths with a function that gives null JSON and a factory that ignores
 * its argument and makes a new page without a parent.
 */
#include "features/team/team_routes.h"

#include "features/team/list/employees_page.h"
#include "features/team/permissions/permissions_page.h"
#include "ui/nav/route_table.h"

QList<SectionRoute> TeamRoutes::sectionRoutes()
{
    return {SectionRoute{QString::fromLatin1(kEmployees), [](const Json&) { return Json(nullptr); },
                         [](const Json&) -> QWidget* { return new EmployeesPage; }},
            SectionRoute{QString::fromLatin1(kPermissions), [](const Json&) { return Json(nullptr); },
                         [](const Json&) -> QWidget* { return new PermissionsPage; }}};
}
