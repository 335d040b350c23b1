/*
 * Gathers the features' route functions into one constant table with two readers: AppPages::routes
 * takes the first column for the root navigator, and the section table takes the second for the
 * shell's. The rows hold function pointers, so building this table makes no routes; each reader
 * calls the functions once, when it first builds its own list. A null marks a feature with no
 * pages on that side, and both readers test for it before calling.
 */
#include "app/routes/feature_routes.h"

#include "features/auth/auth_routes.h"
#include "features/customers/customers_routes.h"
#include "features/dashboard/dashboard_routes.h"
#include "features/debts/debts_routes.h"
#include "features/diagnostics/diagnostics_routes.h"
#include "features/expenses/expenses_routes.h"
#include "features/guide/guide_routes.h"
#include "features/hr/hr_routes.h"
#include "features/invoices/invoices_routes.h"
#include "features/links/links_routes.h"
#include "features/maintenance/maintenance_routes.h"
#include "features/notifications/notifications_routes.h"
#include "features/parts/parts_routes.h"
#include "features/repairs/repairs_routes.h"
#include "features/reports/reports_routes.h"
#include "features/sales/sales_routes.h"
#include "features/scan/scan_routes.h"
#include "features/settings/settings_routes.h"
#include "features/splash/splash_routes.h"
#include "features/team/team_routes.h"
#include "features/trading/trading_routes.h"
#include "features/update/update_routes.h"
#include "ui/nav/route_table.h"

const QList<FeatureRoutes>& FeatureRoutes::all()
{
    // Row order carries through, because both readers append in this order. In the section table
    // the first route with a name wins, so moving a row matters when two features share a name.
    static const QList<FeatureRoutes> rows{
        {&SplashRoutes::routes, nullptr},
        {&AuthRoutes::routes, nullptr},
        {&DiagnosticsRoutes::routes, nullptr},
        {&UpdateRoutes::routes, nullptr},
        {&MaintenanceRoutes::routes, nullptr},
        {nullptr, &GuideRoutes::sectionRoutes},
        {&RepairsRoutes::routes, &RepairsRoutes::sectionRoutes},
        {&SettingsRoutes::routes, &SettingsRoutes::sectionRoutes},
        {nullptr, &ExpensesRoutes::sectionRoutes},
        {nullptr, &DashboardRoutes::sectionRoutes},
        {nullptr, &InvoicesRoutes::sectionRoutes},
        {nullptr, &ReportsRoutes::sectionRoutes},
        {nullptr, &NotificationsRoutes::sectionRoutes},
        {nullptr, &LinksRoutes::sectionRoutes},
        {nullptr, &PartsRoutes::sectionRoutes},
        {&ScanRoutes::routes, nullptr},
        {nullptr, &HrRoutes::sectionRoutes},
        {nullptr, &TeamRoutes::sectionRoutes},
        {nullptr, &CustomersRoutes::sectionRoutes},
        {nullptr, &DebtsRoutes::sectionRoutes},
        {nullptr, &SalesRoutes::sectionRoutes},
        {&TradingRoutes::routes, &TradingRoutes::sectionRoutes},
    };
    return rows;
}
