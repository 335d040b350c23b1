#pragma once

#include <functional>

// The one gate every animation of the state layer asks before it runs. The theme's motion
// switch installs the hook; without one, animations run.
class Animations {
public:
    static bool enabled();
    static void setEnabledHook(std::function<bool()> hook);
};
