/*
 * Turns a role into its colour and its icon. Both functions first reduce the role through
 * TeamRoles::look(), then test for admin and cashier; what remains takes the last return, so a new
 * look needs a branch in each.
 */
#include "features/team/widgets/role_look.h"

#include "features/team/model/team_roles.h"
#include "ui/theme/app_icons.h"

TvColor roleColor(const QString& role)
{
    const QString look = TeamRoles::look(role);
    if (look == QLatin1String(TeamRoles::kAdmin))
        return AppColors::primary;
    if (look == QLatin1String(TeamRoles::kCashier))
        return AppColors::info;
    // A technician shares the colour of a repair still waiting for one.
    return AppColors::status(QStringLiteral("pending"));
}

TvIcon roleIcon(const QString& role)
{
    const QString look = TeamRoles::look(role);
    if (look == QLatin1String(TeamRoles::kAdmin))
        return AppIcons::sealCheck;
    if (look == QLatin1String(TeamRoles::kCashier))
        return AppIcons::coins;
    return AppIcons::toolbox;
}
