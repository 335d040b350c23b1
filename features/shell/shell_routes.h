// The shell's routes: "/app", the signed-in frame on the root navigator, and the More page among
// the sections of its own navigator.
#pragma once

#include <QList>

#include <functional>

struct PageRoute;
struct RouteDef;
struct RouteSettings;
struct SectionRoute;

class ShellRoutes {
public:
    ShellRoutes() = delete;

    static constexpr const char* kApp = "/app";
    static constexpr const char* kMore = "/more";

    // `sections` builds the pages of the shell's own navigator.
    static QList<RouteDef> routes(std::function<PageRoute(const RouteSettings&)> sections);
    static QList<SectionRoute> sectionRoutes();
};
