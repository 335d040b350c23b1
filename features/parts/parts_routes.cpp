/*
 * Ties each path to a function that settles its argument and one that builds its page.
 */
#include "features/parts/parts_routes.h"

#include "features/parts/list/parts_page.h"
#include "features/parts/log/part_log_page.h"
#include "ui/nav/route_table.h"

Json PartsRoutes::logArgument(const Json& argument)
{
    // PartLogPage reads its title from this map, so other kinds of argument become an empty map.
    return argument.is_object() ? argument : Json::object();
}

QList<SectionRoute> PartsRoutes::sectionRoutes()
{
    // Shared by both stock paths; it ignores the argument and builds a new page on each call.
    const auto list = [](const Json&) -> QWidget* { return new PartsPage; };
    return {SectionRoute{QString::fromLatin1(kParts), [](const Json&) { return Json(nullptr); }, list},
            // The products page's tab is kept for it; the stock list has none.
            SectionRoute{QString::fromLatin1(kLog), [](const Json& a) { return logArgument(a); },
                         [](const Json& part) -> QWidget* { return new PartLogPage(part); }},
            SectionRoute{QString::fromLatin1(kProducts), [](const Json& a) { return a.is_string() ? a : Json("all"); },
                         list}};
}
