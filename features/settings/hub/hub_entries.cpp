/*
 * Decides which tiles the settings hub offers. HubAccess takes the permissions, the role and the
 * acting state from the session, and hubGroups() filters three fixed tables by them, keeping the
 * tables' order and dropping a group left empty. The result holds only routes and text keys, so
 * the page adds the icons and widgets itself.
 */
#include "features/settings/hub/hub_entries.h"

#include "core/session/session_service.h"
#include "features/hr/hr.h"
#include "features/settings/settings_routes.h"

namespace {

struct Candidate {
    const char* route;
    const char* title;
    const char* subtitle;
    // The permission the tile needs; none for a tile every user gets.
    const char* permission;
};

constexpr const char* kBranchesTile = SettingsRoutes::kBranches;

} // namespace

HubAccess HubAccess::of(const SessionService& session)
{
    // The values are copied into the struct, so a later change of the session shows only after
    // another call.
    return HubAccess{session.permissions(), session.role(), session.isActing()};
}

bool HubAccess::can(const char* key) const
{
    if (!permissions.is_object())
        return false;
    const auto it = permissions.find(key);
    // The type is tested before get<bool>(), which throws on another type; a 1 or the text "true"
    // therefore grants nothing.
    return it != permissions.end() && it->is_boolean() && it->get<bool>();
}

QList<HubGroup> hubGroups(const HubAccess& access)
{
    static const Candidate shop[] = {
        {SettingsRoutes::kStore, "set.store", "set.store_sub", "settings"},
        {kBranchesTile, "branches.title", "branches.hub_sub", nullptr},
        {SettingsRoutes::kPrint, "set.print", "set.print_sub", "settings"},
        {SettingsRoutes::kSales, "set.sales", "set.sales_sub", "settings"},
        {SettingsRoutes::kFields, "set.fields", "set.fields_sub", "settings"},
        {SettingsRoutes::kLists, "set.lists", "set.lists_sub", "lists"},
        {SettingsRoutes::kTemplates, "set.templates", "set.templates_sub", "templates"},
        {SettingsRoutes::kPresets, "set.presets", "set.presets_sub", "fault_presets"},
        {SettingsRoutes::kCatalog, "set.catalog", "set.catalog_sub", "categories"},
    };
    static const Candidate team[] = {
        {HrRoutes::kTeam, "set.employees", "set.employees_sub", "users"},
        {SettingsRoutes::kPermissions, "set.permissions", "set.permissions_sub", "settings"},
    };
    static const Candidate account[] = {
        {SettingsRoutes::kProfile, "set.profile", "set.profile_sub", nullptr},
        {SettingsRoutes::kNotificationSettings, "notif.settings", "notif.settings_sub", nullptr},
        {SettingsRoutes::kReferral, "set.referral", "set.referral_sub", "referral"},
    };

    // The branches row is decided first and by its own rule, so its null permission does not open
    // it to every user. Routes are compared as text, not as pointers.
    const auto shown = [&access](const Candidate& c) {
        // Branches belong to the owner's own account, not to one being acted as.
        if (QLatin1String(c.route) == QLatin1String(kBranchesTile))
            return access.role == QLatin1String("admin") && !access.acting;
        // The null test comes first and keeps a null key away from can().
        return !c.permission || access.can(c.permission);
    };
    QList<HubGroup> groups;
    // The parameter is generic because the three tables are arrays of different lengths.
    const auto add = [&](const char* heading, const auto& candidates) {
        HubGroup group{QString::fromLatin1(heading), {}};
        for (const Candidate& c : candidates) {
            if (shown(c))
                group.entries.append(
                    {QString::fromLatin1(c.route), QString::fromLatin1(c.title), QString::fromLatin1(c.subtitle)});
        }
        // A user with no permissions and a role other than "admin" gets a single group, the
        // account, with the profile and the notification settings.
        if (!group.entries.isEmpty())
            groups.append(group);
    };
    add("set.g_store", shop);
    add("set.g_team", team);
    add("set.g_account", account);
    return groups;
}

QList<QString> legalPageKeys()
{
    // The hub page uses each key three ways: after "legal." as the row's name and its title key,
    // and as the argument of pageUrl().
    return {QStringLiteral("support"), QStringLiteral("about"), QStringLiteral("privacy"), QStringLiteral("terms"),
            QStringLiteral("refund")};
}
