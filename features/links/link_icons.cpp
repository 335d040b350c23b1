/*
 * Maps a category name or a host to its icon, with a general icon for whatever is not recognised.
 */
#include "features/links/link_icons.h"

#include "ui/theme/app_icons.h"

// The match is exact and case-sensitive: "Tools" would get the fallback icon, as an empty category
// does.
TvIcon linkCatIcon(const QString& cat)
{
    if (cat == QLatin1String("official"))
        return AppIcons::sealCheck;
    if (cat == QLatin1String("firmware"))
        return AppIcons::cpu;
    if (cat == QLatin1String("schematics"))
        return AppIcons::circuitry;
    if (cat == QLatin1String("tools"))
        return AppIcons::wrench;
    if (cat == QLatin1String("groups"))
        return AppIcons::usersThree;
    if (cat == QLatin1String("suppliers"))
        return AppIcons::truck;
    return AppIcons::dotsThreeCircle;
}

TvIcon hostIcon(const QString& host)
{
    // There is no default label, so a compiler that checks enum switches can point out a service
    // added without an icon.
    switch (hostService(host)) {
    case HostService::WhatsApp:
        return AppIcons::whatsappLogo;
    case HostService::Telegram:
        return AppIcons::telegramLogo;
    case HostService::Facebook:
        return AppIcons::facebookLogo;
    case HostService::YouTube:
        return AppIcons::youtubeLogo;
    case HostService::Instagram:
        return AppIcons::instagramLogo;
    case HostService::None:
        break;
    }
    return AppIcons::link;
}
