/*
 * Looks up the service's icon names in one hash table that is built on the first call and kept for
 * the later ones.
 */
#include "features/guide/guide_icon.h"

#include "ui/theme/app_icons.h"

#include <QHash>

TvIcon guideIcon(const QString& name)
{
    static const QHash<QString, TvIcon> table{
        {QStringLiteral("power"), AppIcons::power},
        {QStringLiteral("plug-charging"), AppIcons::plugCharging},
        {QStringLiteral("battery-warning"), AppIcons::batteryWarning},
        {QStringLiteral("monitor"), AppIcons::monitor},
        {QStringLiteral("speaker-high"), AppIcons::speakerHigh},
        {QStringLiteral("camera"), AppIcons::camera},
        {QStringLiteral("wifi-high"), AppIcons::wifiHigh},
        {QStringLiteral("drop"), AppIcons::drop},
        {QStringLiteral("thermometer-hot"), AppIcons::thermometerHot},
        {QStringLiteral("game-controller"), AppIcons::gameController},
        {QStringLiteral("hard-drives"), AppIcons::hardDrives},
        {QStringLiteral("code"), AppIcons::code},
    };
    // The match is exact and case-sensitive: "drop" finds its icon, while "Drop" falls through to
    // the default given here.
    return table.value(name, AppIcons::wrench);
}
