/*
 * Gives the shell one entry per customers route: its name, a function that reads the argument and
 * one that makes a new page.
 */
#include "features/customers/customers_routes.h"

#include "core/state/route_args.h"
#include "features/customers/detail/customer_detail_page.h"
#include "features/customers/list/customers_page.h"
#include "ui/nav/route_table.h"

QList<SectionRoute> CustomersRoutes::sectionRoutes()
{
    // The list's reader drops whatever it is given and returns null.
    return {SectionRoute{QString::fromLatin1(kList), [](const Json&) { return Json(nullptr); },
                         [](const Json&) -> QWidget* { return new CustomersPage; }},
            SectionRoute{QString::fromLatin1(kDetail),
                         [](const Json& a) { return RouteArgs::id(a, 0, std::string(kDetail) + " id"); },
                         [](const Json& a) -> QWidget* { return new CustomerDetailPage(RouteArgs::pageId(a)); }}};
}
