#pragma once

#include <functional>

// What the desktop itself prefers, as the host reads it: a dark appearance, fewer animations
// (Windows' "Animation effects" switched off, the desktop's animation setting elsewhere) and
// bigger or smaller text (Windows' text size, the desktop's text scaling elsewhere). The engine
// keeps one for the application and updates it whenever the host reads a change; `changed` (the
// application's) runs after each one.
struct DesktopPreferences {
    bool prefersDark = false;
    bool reduceAnimations = false;
    double textScale = 1.0;
    std::function<void()> changed;
};
