/*
 * Ties the settings area's route names to the pages they open, in one table for sections and one
 * for full routes. The tables hold builders rather than pages, so a page, and the loading it may
 * start, comes into being only when its route is opened.
 */
#include "features/settings/settings_routes.h"

#include "features/settings/account/delete_account_page.h"
#include "features/settings/account/profile_page.h"
#include "features/settings/account/referral_page.h"
#include "features/settings/branches/branches_page.h"
#include "features/settings/catalog/catalog_page.h"
#include "features/settings/hub/settings_hub_page.h"
#include "features/settings/print/print_settings_page.h"
#include "features/settings/repair_form/fields_settings_page.h"
#include "features/settings/repair_form/lists_settings_page.h"
#include "features/settings/repair_form/presets_settings_page.h"
#include "features/settings/repair_form/templates_settings_page.h"
#include "features/settings/sales/sales_settings_page.h"
#include "features/settings/store/store_settings_page.h"
#include "ui/nav/route_table.h"

namespace {

// Page needs a constructor that works without arguments. The builder ignores the route's argument
// and returns a page without a parent, so its caller has to take it over.
template <class Page>
SectionRoute section(const char* name)
{
    return SectionRoute{QString::fromLatin1(name), {}, [](const Json&) -> QWidget* { return new Page; }};
}

} // namespace

// The account's deletion is listed here and in sectionRoutes() under the same name, so a change to
// that name reaches both tables.
QList<RouteDef> SettingsRoutes::routes()
{
    return {RouteDef{QString::fromLatin1(kDeleteAccount), [](const Json&) -> QWidget* { return new DeleteAccountPage; },
                     RouteTransition::SharedAxisX, kPageTransition, kPageTransition}};
}

QList<SectionRoute> SettingsRoutes::sectionRoutes()
{
    return {section<SettingsHubPage>(kSettings),
            section<FieldsSettingsPage>(kFields),
            section<ListsSettingsPage>(kLists),
            section<TemplatesSettingsPage>(kTemplates),
            section<PresetsSettingsPage>(kPresets),
            section<CatalogPage>(kCatalog),
            section<StoreSettingsPage>(kStore),
            section<SalesSettingsPage>(kSales),
            section<PrintSettingsPage>(kPrint),
            section<ProfilePage>(kProfile),
            section<DeleteAccountPage>(kDeleteAccount),
            section<ReferralPage>(kReferral),
            section<BranchesPage>(kBranches)};
}
