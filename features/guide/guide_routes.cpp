/*
 * Ties the guide's path to its page: the argument function reduces what the route was given to an
 * id, and the builder makes a GuidePage from that id.
 */
#include "features/guide/guide_routes.h"

#include "core/state/route_args.h"
#include "features/guide/guide_page.h"
#include "ui/nav/route_table.h"

#include <climits>

Json GuideRoutes::argument(const Json& argument)
{
    return RouteArgs::id(RouteArgs::entry(argument, "id"), nullptr, std::string(kGuide) + " id");
}

QList<SectionRoute> GuideRoutes::sectionRoutes()
{
    return {SectionRoute{QString::fromLatin1(kGuide), &GuideRoutes::argument, [](const Json& id) -> QWidget* {
                             return new GuidePage(int(RouteArgs::pageId(id, INT_MAX)));
                         }}};
}
