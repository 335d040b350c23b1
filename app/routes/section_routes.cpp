/*
 * Resolves a shell section's name to its page through one table, built on first use: the shell's
 * own rows, then the features', then placeholders for the names still free. For a page, the
 * matching row's reader first turns the raw argument into the value the page takes, and the row's
 * builder then makes the widget from it. The builder runs under the error guard and the reader
 * outside it, so an exception from a reader reaches the caller while a failing builder is left to
 * the guard.
 */
#include "app/routes/section_routes.h"

#include "app/routes/feature_routes.h"
#include "app/views/build_error_view.h"
#include "core/state/route_args.h"
#include "features/common/common.h"
#include "features/shell/shell_routes.h"
#include "ui/nav/nav_lookup.h"
#include "ui/nav/route_table.h"

#include <QList>
#include <QSet>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// How a section still to come reads its argument; a built feature's route brings its own reader.
enum class Arg {
    None,       // not read
    Unchanged,  // handed on as it came
    Id,         // a number cut to an integer, default 0
    OptionalId, // a number cut to an integer, default none
    Tab,        // the argument when it is a text, else "all"
};

Json read(Arg arg, const std::string& route, const Json& a)
{
    switch (arg) {
    case Arg::None:
        return nullptr;
    case Arg::Unchanged:
        return a;
    case Arg::Id:
        return RouteArgs::id(a, 0, route + " id");
    case Arg::OptionalId:
        return RouteArgs::id(a, nullptr, route + " id");
    case Arg::Tab:
        // A wrong type falls back instead of failing: "parts" stays "parts", while 5 or null gives
        // "all".
        return a.is_string() ? a : Json("all");
    }
    return nullptr;
}

// A section whose page has not been built yet: the placeholder under the route's own name.
SectionRoute soon(const char* name, Arg arg)
{
    const QString route = QString::fromLatin1(name);
    // Both functions hold their own copy of the name, because the row outlives this call.
    return SectionRoute{route, [arg, what = std::string(name)](const Json& a) { return read(arg, what, a); },
                        [route](const Json&) -> QWidget* { return new ComingSoonPage(route); }};
}

// The order is the order of comparison; the first route with the name wins.
const QList<SectionRoute>& rows()
{
    static const QList<SectionRoute> table = [] {
        QList<SectionRoute> t = ShellRoutes::sectionRoutes();
        for (const FeatureRoutes& f : FeatureRoutes::all()) {
            if (f.sectionRoutes)
                t << f.sectionRoutes();
        }
        // Placeholders give way by exact name. A feature that brings "/debts" removes that
        // placeholder only; "/debts/account" keeps its own until a feature names it too. Names
        // repeated among the built routes are not removed here.
        QSet<QString> built;
        for (const SectionRoute& r : t)
            built.insert(r.name);
        const QList<SectionRoute> later{
            soon("/dashboard", Arg::None),
            soon("/customers", Arg::None),
            soon("/customers/detail", Arg::Id),
            soon("/trading", Arg::None),
            soon("/trading/detail", Arg::Id),
            soon("/products", Arg::Tab),
            soon("/parts", Arg::None),
            soon("/sales", Arg::None),
            soon("/sales/history", Arg::OptionalId),
            soon("/debts", Arg::None),
            soon("/debts/account", Arg::Id),
            soon("/purchases", Arg::None),
            soon("/purchases/new", Arg::OptionalId),
            soon("/purchases/suppliers", Arg::None),
            soon("/purchases/supplier", Arg::Id),
            soon("/settings/sales", Arg::None),
            soon("/expenses", Arg::None),
            soon("/reports", Arg::None),
            soon("/settings", Arg::None),
            soon("/employees", Arg::None),
            soon("/referral", Arg::None),
            soon("/links", Arg::None),
            soon("/settings/store", Arg::None),
            soon("/settings/print", Arg::None),
            soon("/settings/fields", Arg::None),
            soon("/settings/branches", Arg::None),
            soon("/settings/lists", Arg::None),
            soon("/settings/templates", Arg::None),
            soon("/settings/presets", Arg::None),
            soon("/settings/catalog", Arg::None),
            soon("/settings/permissions", Arg::None),
            soon("/settings/profile", Arg::None),
            soon("/notifications", Arg::None),
            soon("/settings/notifications", Arg::None),
            soon("/settings/delete-account", Arg::None),
        };
        for (const SectionRoute& r : later) {
            if (!built.contains(r.name))
                t << r;
        }
        return t;
    }();
    return table;
}

// The pointer leads into the static table, which doesn't change once built, so it stays valid for
// later use.
const SectionRoute* rowOf(const QString& name)
{
    for (const SectionRoute& row : rows()) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

Json readArgument(const SectionRoute& row, const Json& argument)
{
    // A row without a reader gives its page null, whatever the caller passed.
    return row.argument ? row.argument(argument) : Json(nullptr);
}

} // namespace

PageRoute SectionRoutes::onSheetRoute(const RouteSettings& settings)
{
    RouteSettings named = settings;
    // The default goes into the copy before anything reads it, so the page and the transition are
    // both chosen by the same name.
    if (named.name.isEmpty())
        named.name = QString::fromLatin1(kDefaultRoute);
    QWidget* built = page(named.name, named.arguments);
    return sheetRoute(named, built, fades(named.name));
}

Json SectionRoutes::argument(const QString& name, const Json& argument)
{
    const SectionRoute* row = rowOf(name);
    // An unknown name gives null, just as a row that reads no argument does; `contains` tells the
    // two apart.
    return row ? readArgument(*row, argument) : Json(nullptr);
}

QWidget* SectionRoutes::page(const QString& name, const Json& argument)
{
    const SectionRoute* row = rowOf(name);
    // An unknown name still leads to a page: the placeholder under that name, with the argument
    // ignored.
    if (!row)
        return BuildErrorView::guard([&]() -> QWidget* { return new ComingSoonPage(name); });
    // Read first: a wrong argument makes no route at all.
    const Json value = readArgument(*row, argument);
    return BuildErrorView::guard([&]() -> QWidget* { return row->page(value); });
}

PageRoute SectionRoutes::sheetRoute(const RouteSettings& settings, QWidget* page, bool fade)
{
    (void)settings;
    return PageRoute{page, fade ? RouteTransition::FadeThrough : RouteTransition::SharedAxisX, kForward, kReverse};
}

bool SectionRoutes::fades(const QString& name)
{
    // The "more" page and the names the navigation lookup knows fade through; the rest slide
    // sideways.
    return name == QLatin1String(ShellRoutes::kMore) || NavLookup::find(name).has_value();
}

QStringList SectionRoutes::names()
{
    QStringList out;
    // Names come in table order, and one that two features share appears twice.
    for (const SectionRoute& row : rows())
        out << row.name;
    return out;
}

bool SectionRoutes::contains(const QString& name)
{
    return rowOf(name) != nullptr;
}
