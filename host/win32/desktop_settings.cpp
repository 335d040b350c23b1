/*
 * Answers every question with a fresh read of the system, caching nothing, and turns a failed read
 * into none, animations on or a scale of 1.
 */
#include "host/win32/desktop_settings.h"

#include <windows.h>

namespace {

constexpr const wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t kLightThemeValue[] = L"AppsUseLightTheme";
constexpr const wchar_t kAccessibilityKey[] = L"Software\\Microsoft\\Accessibility";
// "Make text bigger", as a percentage.
constexpr const wchar_t kTextScaleValue[] = L"TextScaleFactor";

std::optional<DWORD> readDword(const wchar_t* key, const wchar_t* value)
{
    DWORD data = 0;
    DWORD size = sizeof(data);
    // The flag restricts the read to DWORD data, so a value of another type counts as unreadable,
    // just like a missing one.
    if (RegGetValueW(HKEY_CURRENT_USER, key, value, RRF_RT_REG_DWORD, nullptr, &data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return data;
}

} // namespace

std::optional<bool> DesktopPrefersDark()
{
    const std::optional<DWORD> light = readDword(kThemeKey, kLightThemeValue);
    if (!light)
        return std::nullopt;
    return *light == 0;
}

bool DesktopAnimationsEnabled()
{
    BOOL on = TRUE;
    if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &on, 0))
        return true;
    return on != FALSE;
}

double DesktopTextScale()
{
    const std::optional<DWORD> percent = readDword(kAccessibilityKey, kTextScaleValue);
    // A stored 150 gives 1.5; a stored zero is treated as unset, since it would scale text to
    // nothing.
    return percent && *percent > 0 ? *percent / 100.0 : 1.0;
}
