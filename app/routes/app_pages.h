// The root navigator's routes: the pages that fill the whole window (splash, sign-in pages,
// the shell, the full-screen pages), and the fallback for a name the table lacks.
#pragma once

#include "features/splash/splash_routes.h"
#include "ui/nav/route_table.h"

#include <QList>

#include <chrono>

class AppPages {
public:
    AppPages() = delete;

    static constexpr const char* kInitialRoute = SplashRoutes::kSplash;
    static constexpr const char* kUnknownRoute = "/404";
    // The pages' own transition time, and the fades of the splash and the update and
    // maintenance pages.
    static constexpr std::chrono::milliseconds kDuration = kPageTransition;
    static constexpr std::chrono::milliseconds kFadeDuration = kNoticeFade;
    // The toolkit's own transition for routes that name none.
    static constexpr std::chrono::milliseconds kDefaultDuration{300};

    // The root routes, made once: the features' own and those still to come.
    static const QList<RouteDef>& routes();
    static const RouteDef& unknown();
    static const RouteTable& table();
};
