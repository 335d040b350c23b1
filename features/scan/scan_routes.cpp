/*
 * Builds the route list for the scan path; each build makes a fresh ScanPage from the arguments.
 */
#include "features/scan/scan_routes.h"

#include "features/scan/scan_page.h"
#include "ui/nav/route_table.h"

QList<RouteDef> ScanRoutes::routes()
{
    return {RouteDef{QString::fromLatin1(kScan), [](const Json& args) -> QWidget* { return new ScanPage(args); },
                     RouteTransition::Fade, kPageTransition, kPageTransition}};
}
