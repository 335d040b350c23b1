// The settings area's routes: the route names, the section routes of its pages built so far on
// the shell's navigator, and the account's deletion on the root navigator as well.
#pragma once

#include <QList>

struct RouteDef;
struct SectionRoute;

class SettingsRoutes {
public:
    SettingsRoutes() = delete;

    static constexpr const char* kSettings = "/settings";
    static constexpr const char* kBranches = "/settings/branches";
    static constexpr const char* kFields = "/settings/fields";
    static constexpr const char* kLists = "/settings/lists";
    static constexpr const char* kTemplates = "/settings/templates";
    static constexpr const char* kPresets = "/settings/presets";
    static constexpr const char* kCatalog = "/settings/catalog";
    static constexpr const char* kStore = "/settings/store";
    static constexpr const char* kSales = "/settings/sales";
    static constexpr const char* kPrint = "/settings/print";
    static constexpr const char* kPermissions = "/settings/permissions";
    static constexpr const char* kProfile = "/settings/profile";
    static constexpr const char* kNotificationSettings = "/settings/notifications";
    static constexpr const char* kReferral = "/referral";
    static constexpr const char* kDeleteAccount = "/settings/delete-account";

    // The pages take no argument.
    static QList<RouteDef> routes();
    static QList<SectionRoute> sectionRoutes();
};
