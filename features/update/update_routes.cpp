/*
 * Maps the update route to a page built from its argument, with the same fade constant given
 * twice.
 */
#include "features/update/update_routes.h"

#include "features/update/update_page.h"
#include "ui/nav/route_table.h"

QList<RouteDef> UpdateRoutes::routes()
{
    return {RouteDef{QString::fromLatin1(kUpdate), [](const Json& args) -> QWidget* { return new UpdatePage(args); },
                     RouteTransition::Fade, kNoticeFade, kNoticeFade}};
}
