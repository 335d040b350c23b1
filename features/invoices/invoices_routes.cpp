/*
 * Connects the two invoice routes to their pages and defines the argument they exchange. viewOf
 * writes it for a caller, viewArgument brings whatever arrives into the same shape, and the
 * route's second function builds the page from it.
 */
#include "features/invoices/invoices_routes.h"

#include "core/state/route_args.h"
#include "features/invoices/search/invoices_page.h"
#include "features/invoices/view/invoice_view_page.h"
#include "ui/nav/route_table.h"

Json InvoicesRoutes::viewArgument(const Json& argument)
{
    Json out = Json::object();
    out["type"] = RouteArgs::textForm(RouteArgs::entry(argument, "type"), "repair");
    out["id"] = RouteArgs::id(RouteArgs::entry(argument, "id"), 0, std::string(kView) + " id");
    return out;
}

Json InvoicesRoutes::viewOf(const QString& type, qint64 id)
{
    return Json{{"type", type.toStdString()}, {"id", id}};
}

QList<SectionRoute> InvoicesRoutes::sectionRoutes()
{
    // The list takes no argument: whatever is given is replaced by null.
    return {SectionRoute{QString::fromLatin1(kList), [](const Json&) { return Json(nullptr); },
                         [](const Json&) -> QWidget* { return new InvoicesPage; }},
            SectionRoute{QString::fromLatin1(kView), [](const Json& a) { return viewArgument(a); },
                         [](const Json& a) -> QWidget* {
                             // Type and id are read again instead of being taken as present, so a
                             // missing or non-text type opens the page as "repair" here too.
                             const Json type = RouteArgs::entry(a, "type");
                             return new InvoiceViewPage(
                                 type.is_string() ? QString::fromStdString(type.get<std::string>())
                                                  : QStringLiteral("repair"),
                                 RouteArgs::pageId(RouteArgs::entry(a, "id")));
                         }}};
}
