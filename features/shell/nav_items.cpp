#include "features/shell/nav_items.h"

#include "ui/nav/nav_lookup.h"
#include "core/session/session_service.h"

namespace {

NavItem item(const char* route, const char* labelKey, char32_t icon, std::function<bool(const SessionService&)> visible)
{
    return NavItem{QString::fromLatin1(route), QString::fromLatin1(labelKey),
                   [icon] { return TvIcon::regular(icon); }, std::move(visible)};
}

std::function<bool(const SessionService&)> always()
{
    return [](const SessionService&) { return true; };
}

std::function<bool(const SessionService&)> needs(const char* permission)
{
    const QString key = QString::fromLatin1(permission);
    return [key](const SessionService& s) { return s.can(key); };
}

bool sellsProducts(const SessionService& s)
{
    return s.can(QStringLiteral("trading")) || s.can(QStringLiteral("inventory"));
}

const NavItem& byRoute(const char* route)
{
    for (const NavItem& i : kNavItems())
        if (i.route == QLatin1String(route))
            return i;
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
    static const QList<NavItem> items{
        item("/dashboard", "nav.dashboard", 0xE2C2, always()),
        item("/repairs", "nav.repairs", 0xE5D4, always()),
        item("/guide", "guide.title", 0xE570, always()),
        item("/products", "prod.title", 0xE466, sellsProducts),
        item("/sales", "nav.sales", 0xE41E, needs("sales")),
        item("/debts", "nav.debts", 0xEA8C, needs("debts")),
        item("/purchases", "nav.purchases", 0xE4B4, needs("purchases")),
        item("/customers", "nav.customers", 0xE4D6, needs("customers")),
        item("/employees", "nav.employees", 0xE4CC, needs("users")),
        item("/expenses", "nav.expenses", 0xE3EC, needs("expenses")),
        item("/reports", "nav.reports", 0xE156, needs("reports")),
        item("/links", "nav.links", 0xE5F0, always()),
        item("/invoices", "nav.invoices", 0xE23A, needs("invoices")),
        item("/referral", "nav.referral", 0xEA8C, needs("referral")),
        item("/settings", "nav.settings", 0xE270, always()),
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
    const NavItem& third = sellsProducts(session)                      ? byRoute("/products")
                           : session.can(QStringLiteral("customers")) ? byRoute("/customers")
                                                                       : byRoute("/settings");
    return {kNavItems().at(0), kNavItems().at(1), third};
}

QString sectionOf(const QString& route)
{
    if (route == QLatin1String("/more"))
        return route;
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
        for (const NavItem& i : kNavItems())
            if (i.route == route)
                return NavEntry{i.route, i.labelKey, i.icon()};
        return std::nullopt;
    });
}
