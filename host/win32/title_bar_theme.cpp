/*
 * Reads the app theme afresh on each call and passes it to the desktop compositor, so a theme
 * change takes effect when the call is repeated.
 */
#include "host/win32/title_bar_theme.h"

#include "host/win32/desktop_settings.h"

#include <dwmapi.h>

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE, which older SDK headers do not name.
constexpr DWORD kUseImmersiveDarkMode = 20;

} // namespace

void ApplyTitleBarTheme(HWND window)
{
    const std::optional<bool> prefersDark = DesktopPrefersDark();
    if (!prefersDark)
        return;
    // The attribute is read as a four-byte BOOL, which a one-byte bool would not fill.
    const BOOL dark = *prefersDark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &dark, sizeof(dark));
}
