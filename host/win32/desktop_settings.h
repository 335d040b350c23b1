#pragma once

#include <optional>

// What the user asked of Windows: apps in dark or light (none when the setting cannot be read),
// and the "Animation effects" switch of the accessibility settings.
std::optional<bool> DesktopPrefersDark();
bool DesktopAnimationsEnabled();
