/*
 * Gives the maintenance page its route entry, whose builder passes the route's argument to a new
 * page.
 */
#include "features/maintenance/maintenance_routes.h"

#include "features/maintenance/maintenance_page.h"
#include "ui/nav/route_table.h"

QList<RouteDef> MaintenanceRoutes::routes()
{
    return {RouteDef{QString::fromLatin1(kMaintenance),
                     [](const Json& args) -> QWidget* { return new MaintenancePage(args); }, RouteTransition::Fade,
                     kNoticeFade, kNoticeFade}};
}
