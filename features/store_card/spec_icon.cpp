/*
 * Takes the first "ph-" and the outer blanks off a name and looks the rest up in one fixed table,
 * with the tag icon as the answer for a name that is not there.
 */
#include "features/store_card/spec_icon.h"

#include "ui/theme/app_icons.h"

#include <QHash>

TvIcon specIcon(const QString& name)
{
    // Built on the first call and kept for later ones. The keys stand in lower case without "ph-",
    // because the lookup compares them with the shortened name.
    static const QHash<QString, TvIcon> table{
        {QStringLiteral("battery-charging"), AppIcons::batteryCharging},
        {QStringLiteral("bluetooth"), AppIcons::bluetooth},
        {QStringLiteral("calendar"), AppIcons::calendar},
        {QStringLiteral("camera"), AppIcons::camera},
        {QStringLiteral("car"), AppIcons::car},
        {QStringLiteral("cpu"), AppIcons::cpu},
        {QStringLiteral("device-mobile-camera"), AppIcons::deviceMobileCamera},
        {QStringLiteral("drop"), AppIcons::drop},
        {QStringLiteral("engine"), AppIcons::engine},
        {QStringLiteral("gas-pump"), AppIcons::gasPump},
        {QStringLiteral("gauge"), AppIcons::gauge},
        {QStringLiteral("hard-drives"), AppIcons::hardDrives},
        {QStringLiteral("lightning"), AppIcons::lightning},
        {QStringLiteral("memory"), AppIcons::memory},
        {QStringLiteral("microphone"), AppIcons::microphone},
        {QStringLiteral("monitor"), AppIcons::monitor},
        {QStringLiteral("package"), AppIcons::package},
        {QStringLiteral("palette"), AppIcons::palette},
        {QStringLiteral("ruler"), AppIcons::ruler},
        {QStringLiteral("scales"), AppIcons::scales},
        {QStringLiteral("shield-check"), AppIcons::shieldCheck},
        {QStringLiteral("speaker-high"), AppIcons::speakerHigh},
        {QStringLiteral("star"), AppIcons::star},
        {QStringLiteral("television"), AppIcons::television},
        {QStringLiteral("thermometer"), AppIcons::thermometer},
        {QStringLiteral("video-camera"), AppIcons::videoCamera},
        {QStringLiteral("watch"), AppIcons::watch},
        {QStringLiteral("wifi-high"), AppIcons::wifiHigh},
    };
    // Only the first "ph-" goes, then the blanks around; the case counts.
    QString key = name;
    // The prefix is found at any position, so leading blanks do no harm: " ph-star " becomes "
    // star " and then "star". "ph-ph-star" still holds "ph-star" and gets the tag.
    const qsizetype at = key.indexOf(QLatin1String("ph-"));
    if (at >= 0)
        key.remove(at, 3);
    // An empty name ends here as the tag too, and so does "Ph-star", whose prefix is not
    // recognised.
    return table.value(key.trimmed(), AppIcons::tag);
}
