// The root navigator's routes: the pages that fill the whole window (splash, sign-in pages,
// the shell, the full-screen pages), and the fallback for a name the table lacks.
#pragma once

#include "ui/nav/route_table.h"

#include <QList>

#include <chrono>

class AppPages {
public:
    AppPages() = delete;

    static constexpr const char* kInitialRoute = "/splash";
    static constexpr const char* kUnknownRoute = "/404";
    // The pages' own transition time, and the fades of the splash and the update and
    // maintenance pages.
    static constexpr std::chrono::milliseconds kDuration{220};
    static constexpr std::chrono::milliseconds kFadeDuration{300};
    // The toolkit's own transition for routes that name none.
    static constexpr std::chrono::milliseconds kDefaultDuration{300};

    // The 14 root routes, made once.
    static const QList<RouteDef>& routes();
    static const RouteDef& unknown();
    static const RouteTable& table();
};
