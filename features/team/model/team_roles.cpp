/*
 * Derives text keys and a drawable role from a role's name, with all() deciding which roles are
 * known.
 */
#include "features/team/model/team_roles.h"

const QStringList& TeamRoles::all()
{
    static const QStringList roles{QString::fromLatin1(kAdmin), QString::fromLatin1(kCashier),
                                   QString::fromLatin1(kTechnician)};
    return roles;
}

QString TeamRoles::labelKey(const QString& role)
{
    return QStringLiteral("role.") + role;
}

QString TeamRoles::descriptionKey(const QString& role)
{
    // Unlike labelKey(), this gives an empty string for an unknown role.
    return all().contains(role) ? QStringLiteral("team.role_") + role : QString();
}

QString TeamRoles::look(const QString& role)
{
    return all().contains(role) ? role : fallback();
}
