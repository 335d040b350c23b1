/*
 * Describes the routes as data: each entry pairs a path with a lambda that builds its page, so
 * making the lists creates no widget.
 */
#include "features/shell/shell_routes.h"

#include "features/shell/more_page.h"
#include "features/shell/shell_page.h"
#include "ui/nav/route_table.h"

QList<RouteDef> ShellRoutes::routes(std::function<PageRoute(const RouteSettings&)> sections)
{
    // The lambda holds its own copy of `sections`, which outlives this call.
    return {RouteDef{QString::fromLatin1(kApp), [sections](const Json&) -> QWidget* { return new ShellPage(sections); },
                     RouteTransition::FadeThrough, kPageTransition, kPageTransition}};
}

QList<SectionRoute> ShellRoutes::sectionRoutes()
{
    return {SectionRoute{QString::fromLatin1(kMore), {}, [](const Json&) -> QWidget* { return new MorePage; }}};
}
