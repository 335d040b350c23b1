// Every built feature's routes, one row each: its full-screen pages for the root navigator and
// its section pages for the shell's. A route a feature names replaces the placeholder that the
// two tables keep for a page still to come, so a new area adds its row here and nothing else.
#pragma once

#include <QList>

struct RouteDef;
struct SectionRoute;

struct FeatureRoutes {
    QList<RouteDef> (*routes)() = nullptr;
    QList<SectionRoute> (*sectionRoutes)() = nullptr;

    static const QList<FeatureRoutes>& all();
};
