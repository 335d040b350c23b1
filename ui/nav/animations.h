#pragma once

#include <functional>

// The one gate every animation of the navigation asks before it runs: the theme's motion switch
// once it is started, else on. Tests may put a hook of their own in its place.
class Animations {
public:
    static bool enabled();
    static void setEnabledHook(std::function<bool()> hook);
};
