#pragma once

#include <QList>

#include <chrono>
#include <memory>

#include "ui/nav/route.h"

// The root pages' own transition time, and the fades of the splash and the notice pages.
inline constexpr std::chrono::milliseconds kPageTransition{220};
inline constexpr std::chrono::milliseconds kNoticeFade{300};

// One named route of a table: how its page is built from the arguments and how it moves.
// `binding` runs just before the page is built; what it registers in the locator (and what the
// page registers while being built) is removed with the route, permanent entries excepted.
struct RouteDef {
    QString name{};
    std::function<QWidget*(const Json& arguments)> page{};
    RouteTransition transition = RouteTransition::Fade;
    std::chrono::milliseconds forward{300};
    std::chrono::milliseconds reverse{300};
    std::function<void(const Json& arguments)> binding{};
};

// A page of the shell's own navigator as its feature declares it: the route's name, how its one
// argument is read before the page is built (none: the page gets null; a reader may throw
// std::invalid_argument for an argument of the wrong kind), and the page for what was read.
struct SectionRoute {
    QString name{};
    std::function<Json(const Json& argument)> argument{};
    std::function<QWidget*(const Json& value)> page{};
};

// A route table with a fallback for names it does not hold, usable as a navigator's factory.
class RouteTable {
public:
    RouteTable(QList<RouteDef> routes, RouteDef unknown);

    bool contains(const QString& name) const;
    const RouteDef& definition(const QString& name) const;
    PageRoute make(const RouteSettings& settings) const;
    RouteFactory factory() const;

private:
    struct Data {
        QList<RouteDef> routes;
        RouteDef unknown;
    };
    std::shared_ptr<const Data> data_;
};
