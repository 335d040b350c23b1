// A navigator whose pages are plain widgets named after their routes, and what a test reads of it.
#pragma once

#include "core/utils/json.h"
#include "ui/nav/navigator.h"

#include <QString>
#include <QWidget>

#include <memory>

// Every route is a widget whose object name is the route's name.
inline std::unique_ptr<Navigator> makeNavigator(bool root, int id = 0)
{
    auto nav = std::make_unique<Navigator>([](const RouteSettings& s) {
        auto* page = new QWidget;
        page->setObjectName(s.name);
        return PageRoute{page, RouteTransition::None, std::chrono::milliseconds(0), std::chrono::milliseconds(0)};
    });
    if (root)
        nav->makeRoot();
    if (id != 0)
        nav->registerId(id);
    return nav;
}

inline QString currentName(const Navigator* nav)
{
    const RouteSettings* r = nav ? nav->currentRoute() : nullptr;
    return r ? r->name : QString();
}

inline Json currentArguments(const Navigator* nav)
{
    const RouteSettings* r = nav ? nav->currentRoute() : nullptr;
    return r ? r->arguments : Json();
}
