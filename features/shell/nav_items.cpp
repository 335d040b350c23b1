/*
 * Builds the list of sections once and answers from it which ones a session may see, which three
 * go on the bottom bar, and which one a route belongs to. Each entry carries its own permission
 * test, and visibleNav runs the tests on each call, so a changed permission counts from the next
 * call while the list itself stays the same. Labels are held as keys, not as translated text.
 */
#include "features/shell/nav_items.h"

#include "core/session/session_service.h"
#include "features/shell/shell_routes.h"
#include "ui/nav/nav_lookup.h"
#include "ui/theme/app_icons.h"

namespace {

NavItem item(const char* route, const char* labelKey, TvIcon icon, std::function<bool(const SessionService&)> visible)
{
    return NavItem{QString::fromLatin1(route), QString::fromLatin1(labelKey), [icon] { return icon; },
                   std::move(visible)};
}

std::function<bool(const SessionService&)> always()
{
    return [](const SessionService&) { return true; };
}

std::function<bool(const SessionService&)> needs(const char* permission)
{
    // The key is copied into a QString that the lambda owns, so the test does not depend on the
    // caller's pointer later.
    const QString key = QString::fromLatin1(permission);
    return [key](const SessionService& s) { return s.can(key); };
}

// Either permission is enough. The list and the bar share this test, so "/products" is on the bar
// exactly when the list shows it.
bool sellsProducts(const SessionService& s)
{
    return s.can(QStringLiteral("trading")) || s.can(QStringLiteral("inventory"));
}

const NavItem& byRoute(const char* route)
{
    for (const NavItem& i : kNavItems())
        if (i.route == QLatin1String(route))
            return i;
    // An unknown route gives the first entry, so the reference is valid even then.
    return kNavItems().front();
}

// `route` is `section` itself or a page below it ("/repairs/detail"), never "/repairsx".
bool within(const QString& route, const QString& section)
{
    return route == section || route.startsWith(section + QLatin1Char('/'));
}

} // namespace

const QList<NavItem>& kNavItems()
{
    // The order counts beyond the sidebar: barSections takes the first two entries by index and
    // does not test them, so both must stay visible to everyone.
    static const QList<NavItem> items{
        item("/dashboard", "nav.dashboard", AppIcons::house, always()),
        item("/repairs", "nav.repairs", AppIcons::wrench, always()),
        item("/guide", "guide.title", AppIcons::firstAidKit, always()),
        item("/products", "prod.title", AppIcons::stack, sellsProducts),
        item("/sales", "nav.sales", AppIcons::shoppingCart, needs("sales")),
        item("/debts", "nav.debts", AppIcons::handCoins, needs("debts")),
        item("/purchases", "nav.purchases", AppIcons::truck, needs("purchases")),
        item("/customers", "nav.customers", AppIcons::users, needs("customers")),
        item("/employees", "nav.employees", AppIcons::userGear, needs("users")),
        item("/expenses", "nav.expenses", AppIcons::receipt, needs("expenses")),
        item("/reports", "nav.reports", AppIcons::chartLineUp, needs("reports")),
        item("/links", "nav.links", AppIcons::bookmarksSimple, always()),
        item("/invoices", "nav.invoices", AppIcons::fileText, needs("invoices")),
        item("/referral", "nav.referral", AppIcons::handCoins, needs("referral")),
        item("/settings", "nav.settings", AppIcons::gear, always()),
    };
    return items;
}

QList<NavItem> visibleNav(const SessionService& session)
{
    QList<NavItem> out;
    for (const NavItem& i : kNavItems())
        if (i.visible(session))
            out << i;
    return out;
}

QList<NavItem> barSections(const SessionService& session)
{
    // The first match wins: someone with both "inventory" and "customers" gets "/products".
    // "/settings" is open to everyone, so the bar has a third section whatever the permissions.
    const NavItem& third = sellsProducts(session)                     ? byRoute("/products")
                           : session.can(QStringLiteral("customers")) ? byRoute("/customers")
                                                                      : byRoute("/settings");
    return {kNavItems().at(0), kNavItems().at(1), third};
}

QString sectionOf(const QString& route)
{
    if (route == QLatin1String(ShellRoutes::kMore))
        return route;
    // These routes have no entry of their own: "/parts" and anything below it light up
    // "/products".
    for (const char* products : {"/trading", "/parts"})
        if (within(route, QString::fromLatin1(products)))
            return QStringLiteral("/products");
    for (const NavItem& i : kNavItems())
        if (within(route, i.route))
            return i.route;
    return QStringLiteral("/dashboard");
}

void registerNavLookup()
{
    NavLookup::set([](const QString& route) -> std::optional<NavEntry> {
        // Only the section's own route matches here: "/repairs" is found, "/repairs/detail" is
        // not, though sectionOf accepts both.
        for (const NavItem& i : kNavItems())
            if (i.route == route)
                return NavEntry{i.route, i.labelKey, i.icon()};
        return std::nullopt;
    });
}
