// The shell's own navigator (AppNav::kShellNavigatorId): every section page of the signed-in
// application is one of its named routes. The features declare theirs; this table puts them
// together with the sections still to come, each of which reads its one argument in a fixed way
// before the page is built.
#pragma once

#include "core/utils/json.h"
#include "ui/nav/route.h"

#include <QString>
#include <QStringList>

#include <chrono>

class SectionRoutes {
public:
    SectionRoutes() = delete;

    static constexpr const char* kDefaultRoute = "/dashboard";
    static constexpr std::chrono::milliseconds kForward{200};
    static constexpr std::chrono::milliseconds kReverse{160};

    // The shell navigator's route factory; a route without a name is "/dashboard".
    static PageRoute onSheetRoute(const RouteSettings& settings);
    static RouteFactory factory() { return &SectionRoutes::onSheetRoute; }

    // What the page of `name` is given. Ids are cut to integers; a text (or anything else that
    // is not a number) where an id is expected is the caller's error: std::invalid_argument.
    // Routes the table does not name get null.
    static Json argument(const QString& name, const Json& argument);
    // The page of `name` for that argument; the placeholder page for a name the table lacks.
    static QWidget* page(const QString& name, const Json& argument);
    // Top-level sections cross-fade; a page opened inside a section slides.
    static PageRoute sheetRoute(const RouteSettings& settings, QWidget* page, bool fade);
    static bool fades(const QString& name);

    // The names of the table, in its order.
    static QStringList names();
    static bool contains(const QString& name);
};
