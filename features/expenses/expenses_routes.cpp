/*
 * Builds the single section entry for expenses: its argument function returns null, and its page
 * factory ignores what it receives.
 */
#include "features/expenses/expenses_routes.h"

#include "features/expenses/list/expenses_page.h"
#include "ui/nav/route_table.h"

QList<SectionRoute> ExpensesRoutes::sectionRoutes()
{
    return {SectionRoute{QString::fromLatin1(kExpenses), [](const Json&) { return Json(nullptr); },
                         [](const Json&) -> QWidget* { return new ExpensesPage; }}};
}
