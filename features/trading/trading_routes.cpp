/*
 * Turns route names into pages for the navigators. The form becomes a root route built from its
 * argument, while the list and the detail become sections that pair a function settling the
 * argument with one building the page.
 */
#include "features/trading/trading_routes.h"

#include "core/state/route_args.h"
#include "features/trading/detail/trading_detail_page.h"
#include "features/trading/form/trading_form_page.h"
#include "features/trading/list/trading_page.h"
#include "ui/nav/route_table.h"

QList<RouteDef> TradingRoutes::routes()
{
    return {RouteDef{QString::fromLatin1(kForm), [](const Json& args) -> QWidget* { return new TradingFormPage(args); },
                     RouteTransition::SlideUp, kPageTransition, kPageTransition}};
}

QList<SectionRoute> TradingRoutes::sectionRoutes()
{
    // The list settles on null whatever it is given; the detail reads an id, with 0 as its
    // fallback.
    return {SectionRoute{QString::fromLatin1(kList), [](const Json&) { return Json(nullptr); },
                         [](const Json&) -> QWidget* { return new TradingPage; }},
            SectionRoute{QString::fromLatin1(kDetail),
                         [](const Json& a) { return RouteArgs::id(a, 0, std::string(kDetail) + " id"); },
                         [](const Json& a) -> QWidget* { return new TradingDetailPage(RouteArgs::pageId(a)); }}};
}
