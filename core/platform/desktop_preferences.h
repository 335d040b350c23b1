#pragma once

#include <functional>

// What the desktop itself prefers, as the host reads it: a dark appearance, and fewer
// animations (Windows' "Animation effects" switched off, the desktop's animation setting
// elsewhere). The engine keeps one for the application and updates it whenever the host reads a
// change; `changed` (the application's) runs after each one.
struct DesktopPreferences {
    bool prefersDark = false;
    bool reduceAnimations = false;
    std::function<void()> changed;
};
