/*
 * Builds the one route entry for the connection check; its factory ignores the argument and makes
 * a new page each time.
 */
#include "features/diagnostics/diagnostics_routes.h"

#include "features/diagnostics/connection_check_page.h"
#include "ui/nav/route_table.h"

QList<RouteDef> DiagnosticsRoutes::routes()
{
    return {RouteDef{QString::fromLatin1(kConnectionCheck),
                     [](const Json&) -> QWidget* { return new ConnectionCheckPage; }, RouteTransition::SharedAxisX,
                     kPageTransition, kPageTransition}};
}
