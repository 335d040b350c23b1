#include "features/dashboard/dashboard_routes.h"

#include "features/dashboard/page/dashboard_page.h"
#include "ui/nav/route_table.h"

QList<SectionRoute> DashboardRoutes::sectionRoutes()
{
    // No argument is read: the page always shows the account's dashboard.
    return {SectionRoute{QString::fromLatin1(kDashboard), [](const Json&) { return Json(nullptr); },
                         [](const Json&) -> QWidget* { return new DashboardPage; }}};
}
