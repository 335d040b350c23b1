#include "features/customers/customers_routes.h"

#include "features/customers/list/customers_page.h"
#include "ui/nav/route_table.h"

QList<SectionRoute> CustomersRoutes::sectionRoutes()
{
    return {SectionRoute{QString::fromLatin1(kList), [](const Json&) { return Json(nullptr); },
                         [](const Json&) -> QWidget* { return new CustomersPage; }}};
}
