#include "host/win32/desktop_settings.h"

#include <windows.h>

namespace {

constexpr const wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t kLightThemeValue[] = L"AppsUseLightTheme";

} // namespace

std::optional<bool> DesktopPrefersDark()
{
    DWORD light = 0;
    DWORD size = sizeof(light);
    const LSTATUS read =
        RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kLightThemeValue, RRF_RT_REG_DWORD, nullptr, &light, &size);
    if (read != ERROR_SUCCESS)
        return std::nullopt;
    return light == 0;
}

bool DesktopAnimationsEnabled()
{
    BOOL on = TRUE;
    if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &on, 0))
        return true;
    return on != FALSE;
}
