#include "features/reports/reports_routes.h"

#include "features/reports/page/reports_page.h"
#include "ui/nav/route_table.h"

QList<SectionRoute> ReportsRoutes::sectionRoutes()
{
    // No argument is read: the page shows the account's report as last chosen.
    return {SectionRoute{QString::fromLatin1(kReports), [](const Json&) { return Json(nullptr); },
                         [](const Json&) -> QWidget* { return new ReportsPage; }}};
}
