/*
 * Maps three route names to their pages: each entry pairs a reader that brings the navigation
 * argument into a fixed form with a function that makes the page. The defaults live in the
 * readers, so a page opened without an argument still starts on a known tab.
 */
#include "features/hr/hr_routes.h"

#include "core/state/route_args.h"
#include "core/utils/json_read.h"
#include "features/hr/board/hr_page.h"
#include "features/hr/employee/hr_employee_page.h"
#include "features/hr/mine/my_attendance_page.h"
#include "ui/nav/route_table.h"

Json HrRoutes::boardArgument(const Json& argument)
{
    return RouteArgs::textForm(RouteArgs::entry(argument, "tab"), "today");
}

Json HrRoutes::employeeArgument(const Json& argument)
{
    // All three keys are set on every call: with no argument the result is id 0, tab "pay" and
    // month null, the null telling "no month asked" from a month's text.
    Json out = Json::object();
    out["id"] = RouteArgs::id(RouteArgs::entry(argument, "id"), 0, std::string(kEmployee) + " id");
    out["tab"] = RouteArgs::textForm(RouteArgs::entry(argument, "tab"), "pay");
    out["month"] = RouteArgs::textForm(RouteArgs::entry(argument, "month"), nullptr);
    return out;
}

QList<SectionRoute> HrRoutes::sectionRoutes()
{
    // The board's maker takes the tab as a bare text, the worker file's the whole object; the
    // worker's own page drops whatever argument it is given.
    return {SectionRoute{QString::fromLatin1(kBoard), &HrRoutes::boardArgument,
                         [](const Json& tab) -> QWidget* { return new HrPage(JsonRead::text(tab)); }},
            SectionRoute{QString::fromLatin1(kMine), [](const Json&) { return Json(nullptr); },
                         [](const Json&) -> QWidget* { return new MyAttendancePage; }},
            SectionRoute{QString::fromLatin1(kEmployee), &HrRoutes::employeeArgument,
                         [](const Json& args) -> QWidget* { return new HrEmployeePage(args); }}};
}
