#pragma once

#include <optional>

// What the user asked of Windows: apps in dark or light (none when the setting cannot be read),
// the "Animation effects" switch and the text size (1 as designed) of the accessibility settings.
std::optional<bool> DesktopPrefersDark();
bool DesktopAnimationsEnabled();
double DesktopTextScale();
