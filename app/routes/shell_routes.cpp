#include "app/routes/shell_routes.h"

#include "app/build_error_view.h"
#include "ui/nav/nav_lookup.h"
#include "features/common/coming_soon_page.h"
#include "features/shell/more_page.h"

#include <QList>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// How a route reads its argument.
enum class Arg {
    None,      // not read
    Unchanged, // handed on as it came
    Id,        // a number cut to an integer, default 0
    OptionalId, // a number cut to an integer, default none
    Tab,       // the argument when it is a text, else "all"
    MapCopy,   // a copy when it is a map, else an empty map
    HrTab,     // {tab} of a map as text, default "today"
    HrEmployee, // {id, tab, month} of a map
    GuideId,   // {id} of a map as an integer, default none
    Invoice,   // {type, id} of a map
};

using PageMaker = QWidget* (*)(const QString& name, const Json& value);

// A section whose page has not been built yet: the placeholder, under the route's own name.
QWidget* soon(const QString& name, const Json&)
{
    return new ComingSoonPage(name);
}

QWidget* more(const QString&, const Json&)
{
    return new MorePage;
}

struct Row {
    const char* name;
    Arg arg;
    PageMaker make = soon;
};

// The order is the order of comparison; the first row with the name wins.
const QList<Row>& rows()
{
    static const QList<Row> table{
        {"/dashboard", Arg::None},
        {"/more", Arg::None, more},
        {"/repairs", Arg::Unchanged},
        {"/repairs/detail", Arg::Id},
        {"/customers", Arg::None},
        {"/customers/detail", Arg::Id},
        {"/trading", Arg::None},
        {"/trading/detail", Arg::Id},
        {"/products", Arg::Tab},
        {"/parts", Arg::None},
        {"/parts/log", Arg::MapCopy},
        {"/sales", Arg::None},
        {"/sales/history", Arg::OptionalId},
        {"/debts", Arg::None},
        {"/debts/account", Arg::Id},
        {"/purchases", Arg::None},
        {"/purchases/new", Arg::OptionalId},
        {"/purchases/suppliers", Arg::None},
        {"/purchases/supplier", Arg::Id},
        {"/settings/sales", Arg::None},
        {"/expenses", Arg::None},
        {"/reports", Arg::None},
        {"/invoices", Arg::None},
        {"/settings", Arg::None},
        {"/employees", Arg::None},
        {"/employees/hr", Arg::HrTab},
        {"/employees/hr/me", Arg::None},
        {"/employees/hr/employee", Arg::HrEmployee},
        {"/referral", Arg::None},
        {"/links", Arg::None},
        {"/guide", Arg::GuideId},
        {"/settings/store", Arg::None},
        {"/settings/print", Arg::None},
        {"/settings/fields", Arg::None},
        {"/settings/branches", Arg::None},
        {"/settings/lists", Arg::None},
        {"/settings/templates", Arg::None},
        {"/settings/presets", Arg::None},
        {"/settings/catalog", Arg::None},
        {"/settings/permissions", Arg::None},
        {"/settings/profile", Arg::None},
        {"/notifications", Arg::None},
        {"/settings/notifications", Arg::None},
        {"/settings/delete-account", Arg::None},
        {"/invoices/view", Arg::Invoice},
    };
    return table;
}

const Row* rowOf(const QString& name)
{
    for (const Row& row : rows()) {
        if (name == QLatin1String(row.name))
            return &row;
    }
    return nullptr;
}

// A number cut towards zero; absent gives `fallback` (null for none). Out-of-range numbers
// stop at the ends of the integer range rather than wrapping.
Json integer(const Json& value, const Json& fallback, const char* what)
{
    if (value.is_null())
        return fallback;
    if (value.is_number_integer())
        return value;
    if (value.is_number_float()) {
        const double d = std::trunc(value.get<double>());
        constexpr double lo = double(std::numeric_limits<qint64>::min());
        constexpr double hi = double(std::numeric_limits<qint64>::max());
        if (d <= lo)
            return std::numeric_limits<qint64>::min();
        if (d >= hi)
            return std::numeric_limits<qint64>::max();
        return qint64(d);
    }
    throw std::invalid_argument(std::string(what) + " must be a number, got " + value.dump());
}

// The value's text form: a text as it is, anything else as JSON writes it; absent gives `fallback`.
Json textForm(const Json& value, const Json& fallback)
{
    if (value.is_null())
        return fallback;
    if (value.is_string())
        return value;
    return value.dump();
}

// A map entry, read only when the argument is a map.
Json entry(const Json& argument, const char* key)
{
    if (!argument.is_object())
        return nullptr;
    const auto it = argument.find(key);
    return it == argument.end() ? Json(nullptr) : *it;
}

Json read(Arg arg, const QString& name, const Json& a)
{
    const std::string route = name.toStdString();
    switch (arg) {
    case Arg::None:
        return nullptr;
    case Arg::Unchanged:
        return a;
    case Arg::Id:
        return integer(a, 0, (route + " id").c_str());
    case Arg::OptionalId:
        return integer(a, nullptr, (route + " id").c_str());
    case Arg::Tab:
        return a.is_string() ? a : Json("all");
    case Arg::MapCopy:
        return a.is_object() ? a : Json::object();
    case Arg::HrTab:
        return textForm(entry(a, "tab"), "today");
    case Arg::HrEmployee: {
        Json out = Json::object();
        out["id"] = integer(entry(a, "id"), 0, (route + " id").c_str());
        out["tab"] = textForm(entry(a, "tab"), "pay");
        out["month"] = textForm(entry(a, "month"), nullptr);
        return out;
    }
    case Arg::GuideId:
        return integer(entry(a, "id"), nullptr, (route + " id").c_str());
    case Arg::Invoice: {
        Json out = Json::object();
        out["type"] = textForm(entry(a, "type"), "repair");
        out["id"] = integer(entry(a, "id"), 0, (route + " id").c_str());
        return out;
    }
    }
    return nullptr;
}

} // namespace

PageRoute ShellRoutes::onSheetRoute(const RouteSettings& settings)
{
    RouteSettings named = settings;
    if (named.name.isEmpty())
        named.name = QString::fromLatin1(kDefaultRoute);
    QWidget* built = page(named.name, named.arguments);
    return sheetRoute(named, built, fades(named.name));
}

Json ShellRoutes::argument(const QString& name, const Json& argument)
{
    const Row* row = rowOf(name);
    return row ? read(row->arg, name, argument) : Json(nullptr);
}

QWidget* ShellRoutes::page(const QString& name, const Json& argument)
{
    const Row* row = rowOf(name);
    if (!row)
        return BuildErrorView::guard([&]() -> QWidget* { return new ComingSoonPage(name); });
    // Read first: a wrong argument makes no route at all.
    const Json value = read(row->arg, name, argument);
    return BuildErrorView::guard([&]() -> QWidget* { return row->make(name, value); });
}

PageRoute ShellRoutes::sheetRoute(const RouteSettings& settings, QWidget* page, bool fade)
{
    (void)settings;
    return PageRoute{page, fade ? RouteTransition::FadeThrough : RouteTransition::SharedAxisX, kForward, kReverse};
}

bool ShellRoutes::fades(const QString& name)
{
    return name == QLatin1String("/more") || NavLookup::find(name).has_value();
}

QStringList ShellRoutes::names()
{
    QStringList out;
    for (const Row& row : rows())
        out << QString::fromLatin1(row.name);
    return out;
}

bool ShellRoutes::contains(const QString& name)
{
    return rowOf(name) != nullptr;
}
