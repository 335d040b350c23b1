#include "features/repairs/repairs_routes.h"

#include "features/repairs/print/repair_print_page.h"
#include "ui/nav/route_table.h"

QList<RouteDef> RepairsRoutes::routes()
{
    return {RouteDef{QString::fromLatin1(kPrint),
                     [](const Json& args) -> QWidget* { return new RepairPrintPage(args); },
                     RouteTransition::SharedAxisX, kPageTransition, kPageTransition}};
}
