/*
 * Finds the icon for a notification's type key in one table, with a general icon for keys it
 * doesn't hold.
 */
#include "features/notifications/model/notif_icon.h"

#include "ui/theme/app_icons.h"

#include <QHash>

TvIcon notifIcon(const QString& type)
{
    // Filled on the first call and only read after that, so rows can ask for icons repeatedly
    // without rebuilding the table.
    static const QHash<QString, TvIcon> icons{
        {QStringLiteral("repair_new"), AppIcons::wrench},
        {QStringLiteral("repair_assigned"), AppIcons::userGear},
        {QStringLiteral("repair_status"), AppIcons::arrowsClockwise},
        {QStringLiteral("repair_ready"), AppIcons::checkCircle},
        {QStringLiteral("repair_overdue"), AppIcons::timer},
        {QStringLiteral("booking_new"), AppIcons::calendar},
        {QStringLiteral("low_stock"), AppIcons::package},
        {QStringLiteral("trading_sold"), AppIcons::arrowsLeftRight},
        {QStringLiteral("expense_added"), AppIcons::receipt},
        {QStringLiteral("daily_summary"), AppIcons::chartLineUp},
        {QStringLiteral("security_login"), AppIcons::shieldWarning},
        {QStringLiteral("update"), AppIcons::downloadSimple},
        {QStringLiteral("offer"), AppIcons::gift},
        {QStringLiteral("maintenance"), AppIcons::hammer},
        {QStringLiteral("test"), AppIcons::bellRinging},
    };
    // An unknown key, or an empty one, still gets an icon: "promo" has no entry and comes back as
    // the megaphone.
    return icons.value(type, AppIcons::megaphone);
}
