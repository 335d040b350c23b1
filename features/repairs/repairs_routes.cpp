/*
 * Ties the area's paths to the pages they open. routes() pairs each path with a page factory and a
 * transition, while sectionRoutes() pairs it with a step that prepares the argument and a factory
 * that builds the page from it. Pages are made only when a factory runs, not when the lists are
 * built.
 */
#include "features/repairs/repairs_routes.h"

#include "core/state/route_args.h"
#include "features/repairs/detail/repair_detail_page.h"
#include "features/repairs/form/repair_form_page.h"
#include "features/repairs/list/repairs_page.h"
#include "features/repairs/print/repair_print_page.h"
#include "ui/nav/route_table.h"

QList<RouteDef> RepairsRoutes::routes()
{
    // Add and edit build the same page class and differ here only in path and transition.
    return {RouteDef{QString::fromLatin1(kPrint),
                     [](const Json& args) -> QWidget* { return new RepairPrintPage(args); },
                     RouteTransition::SharedAxisX, kPageTransition, kPageTransition},
            RouteDef{QString::fromLatin1(kAdd), [](const Json& args) -> QWidget* { return new RepairFormPage(args); },
                     RouteTransition::SlideUp, kPageTransition, kPageTransition},
            RouteDef{QString::fromLatin1(kEdit), [](const Json& args) -> QWidget* { return new RepairFormPage(args); },
                     RouteTransition::SharedAxisX, kPageTransition, kPageTransition}};
}

QList<SectionRoute> RepairsRoutes::sectionRoutes()
{
    // The detail page gets a plain id: the first lambda reads it from the argument, the second
    // takes it back out with pageId().
    return {SectionRoute{QString::fromLatin1(kList), [](const Json& a) { return a; },
                         [](const Json& a) -> QWidget* { return new RepairsPage(a); }},
            SectionRoute{QString::fromLatin1(kDetail),
                         [](const Json& a) { return RouteArgs::id(a, 0, std::string(kDetail) + " id"); },
                         [](const Json& a) -> QWidget* { return new RepairDetailPage(RouteArgs::pageId(a)); }}};
}
