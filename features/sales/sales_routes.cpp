/*
 * Gives the shell its counter section: the section's argument is null and each build makes a new
 * page.
 */
#include "features/sales/sales_routes.h"

#include "features/sales/counter/pos_page.h"
#include "ui/nav/route_table.h"

QList<SectionRoute> SalesRoutes::sectionRoutes()
{
    return {SectionRoute{QString::fromLatin1(kCounter), [](const Json&) { return Json(nullptr); },
                         [](const Json&) -> QWidget* { return new PosPage; }}};
}
