/*
 * Builds the one-entry route list; its factory ignores the arguments and makes a new page per
 * call.
 */
#include "features/splash/splash_routes.h"

#include "features/splash/splash_page.h"
#include "ui/nav/route_table.h"

QList<RouteDef> SplashRoutes::routes()
{
    return {RouteDef{QString::fromLatin1(kSplash), [](const Json&) -> QWidget* { return new SplashPage; },
                     RouteTransition::Fade, kNoticeFade, kNoticeFade}};
}
