/*
 * Lists the two debts routes, each with a function for its argument and a factory that builds a
 * new page per call; the list's argument function drops what it gets and returns null.
 */
#include "features/debts/debts_routes.h"

#include "core/state/route_args.h"
#include "features/debts/account/debt_account_page.h"
#include "features/debts/list/debts_page.h"
#include "ui/nav/route_table.h"

QList<SectionRoute> DebtsRoutes::sectionRoutes()
{
    return {SectionRoute{QString::fromLatin1(kList), [](const Json&) { return Json(nullptr); },
                         [](const Json&) -> QWidget* { return new DebtsPage; }},
            SectionRoute{QString::fromLatin1(kAccount),
                         [](const Json& a) { return RouteArgs::id(a, 0, std::string(kAccount) + " id"); },
                         [](const Json& a) -> QWidget* { return new DebtAccountPage(RouteArgs::pageId(a)); }}};
}
