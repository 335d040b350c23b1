#pragma once

#include <QColor>
#include <QString>

#include <chrono>
#include <functional>

#include "core/utils/json.h"

class QWidget;

// A route's name and its arguments (null when none were given).
struct RouteSettings {
    QString name{};
    Json arguments{};
};

enum class RouteTransition {
    None,
    Fade,        // the new page fades in over the old one
    FadeThrough, // the old page fades out, then the new one fades in while growing slightly
    SharedAxisX, // both slide a little along the reading direction while cross-fading
    SlideUp,     // the new page slides up from the bottom edge
};

// What a route factory makes for a route: the page (the navigator takes it over) and how it moves.
struct PageRoute {
    QWidget* page = nullptr;
    RouteTransition transition = RouteTransition::Fade;
    std::chrono::milliseconds forward{300};
    std::chrono::milliseconds reverse{300};
};

using RouteFactory = std::function<PageRoute(const RouteSettings&)>;

enum class OverlayPlacement {
    Bottom, // a sheet: full width up to the content's maximum, its preferred height, at the bottom
    Center, // a dialog: its preferred size, centred
};

// A sheet or dialog route, drawn over a barrier above every page of its navigator.
struct OverlayOptions {
    QString name{};
    OverlayPlacement placement = OverlayPlacement::Center;
    QColor barrierColor = QColor(0, 0, 0, 115);
    bool barrierDismissible = true;
    std::chrono::milliseconds forward{250};
    std::chrono::milliseconds reverse{200};
};
