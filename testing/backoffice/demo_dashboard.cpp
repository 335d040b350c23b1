// The dashboard: one endpoint, "dashboard", everything the home page shows for the session's
// branch, worked out from the demo shop as the service would: repair counts per status and
// overdue, the five newest repairs as repairs_list rows, today's intake and due repairs, the
// month's money for accounts with the finance right (revenue and profit of the repairs delivered
// this month, the seeded expenses, what customers still owe), the spare parts at or below the
// low-stock mark, the get-started checklist and the seeded announcements.
//
// The seed's "dashboard" holds what the shop has nowhere else: "low_stock_at", "month_expenses",
// the checklist steps that no other data tells ("onboarding") and "announcements".
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_repairs.h"
#include "testing/backoffice/demo_shop.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int kLatest = 5;
constexpr std::array<const char*, 8> kStatuses = {"pending",  "progress",     "awaiting",  "ready",
                                                  "rejected", "unrepairable", "delivered", "cancelled"};

QDate dayOf(const Json& row, const char* key)
{
    return QDate::fromString(DemoShop::textOf(row, key).left(10), Qt::ISODate);
}

bool isClosed(const QString& status)
{
    return status == QLatin1String("delivered") || status == QLatin1String("cancelled");
}

bool canSeeMoney(const DemoShop& shop, const DemoSession& session)
{
    const QString role = DemoShop::textOf(shop.user(session.userId), "role");
    const Json& rights = DemoShop::objectOf(DemoShop::objectOf(shop.data(), "roles"), role.toStdString().c_str());
    return rights.value("finance", false) == true;
}

HttpResponse dashboard(const DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const Json& data = shop.data();
    const Json& seed = DemoShop::objectOf(data, "dashboard");
    const QDate today = QDate::currentDate();

    Json counts = Json::object();
    for (const char* code : kStatuses)
        counts[code] = 0;
    counts["overdue"] = 0;
    // Each stored ticket of the branch with what the service works out of it.
    QList<std::pair<const Json*, Json>> tickets;
    for (const Json& stored : DemoShop::listOf(data, "repairs")) {
        if (DemoShop::intOf(stored, "s_code") == s.sCode)
            tickets.append({&stored, DemoRepairs::ticket(shop, stored, r, s)});
    }

    Json todayFigures = {{"received", 0}, {"due_today", 0}};
    double revenue = 0, profit = 0, outstanding = 0;
    for (const auto& entry : tickets) {
        const Json& t = entry.second;
        const QString status = DemoShop::textOf(t, "status");
        const std::string code = status.toStdString();
        if (counts.contains(code))
            counts[code] = counts[code].get<int>() + 1;
        if (t.value("is_overdue", false))
            counts["overdue"] = counts["overdue"].get<int>() + 1;
        if (dayOf(t, "created") == today)
            todayFigures["received"] = todayFigures["received"].get<int>() + 1;
        if (dayOf(t, "due_at") == today && !isClosed(status))
            todayFigures["due_today"] = todayFigures["due_today"].get<int>() + 1;
        const QDate delivered = dayOf(t, "delivered_at");
        if (status == QLatin1String("delivered") && delivered.year() == today.year()
            && delivered.month() == today.month()) {
            revenue += DemoRepairs::amountOf(t, "paid");
            profit += DemoRepairs::amountOf(t, "profit");
        }
        if (status != QLatin1String("cancelled"))
            outstanding += DemoRepairs::amountOf(t, "remaining");
    }

    // Newest first by the time taken in; stored times share one format, so text order is time order.
    std::sort(tickets.begin(), tickets.end(), [](const auto& a, const auto& b) {
        const QString x = DemoShop::textOf(a.second, "created");
        const QString y = DemoShop::textOf(b.second, "created");
        return x != y ? x > y : DemoShop::intOf(a.second, "r_id") > DemoShop::intOf(b.second, "r_id");
    });
    Json latest = Json::array();
    for (qsizetype i = 0; i < tickets.size() && i < kLatest; ++i)
        latest.push_back(DemoRepairs::row(shop, *tickets.at(i).first, r, s));

    const int lowAt = DemoShop::intOf(seed, "low_stock_at", 3);
    int lowStock = 0;
    for (const Json& part : DemoShop::listOf(data, "spare_parts")) {
        if (DemoShop::intOf(part, "s_code") == s.sCode && DemoShop::intOf(part, "quantity") <= lowAt)
            ++lowStock;
    }

    const Json& steps = DemoShop::objectOf(seed, "onboarding");
    const bool hasCustomer = std::any_of(DemoShop::listOf(data, "customers").begin(),
                                         DemoShop::listOf(data, "customers").end(),
                                         [&s](const Json& c) { return DemoShop::intOf(c, "s_code") == s.sCode; });
    const Json onboarding = {
        {"store", !DemoShop::textOf(DemoShop::objectOf(data, "store"), "name").isEmpty()},
        {"customer", hasCustomer},
        {"device", steps.value("device", false)},
        {"repair", !tickets.isEmpty()},
        {"whatsapp", steps.value("whatsapp", false)},
        {"invoice", steps.value("invoice", false)},
    };

    Json answer = Json::object();
    answer["counts"] = counts;
    answer["latest_repairs"] = latest;
    answer["today"] = todayFigures;
    if (canSeeMoney(shop, s)) {
        const double expenses = DemoRepairs::amountOf(seed, "month_expenses");
        answer["finance"] = {{"month",
                              {{"revenue", DemoRepairs::money(revenue)},
                               {"profit", DemoRepairs::money(profit - expenses)},
                               {"expenses", DemoRepairs::money(expenses)}}},
                             {"outstanding", DemoRepairs::money(outstanding)},
                             {"currency", DemoShop::textOf(DemoShop::objectOf(data, "store"), "currency").toStdString()}};
    }
    answer["low_stock_parts"] = lowStock;
    answer["onboarding"] = onboarding;
    answer["announcements"] = DemoShop::listOf(seed, "announcements");
    return Envelope::ok(answer);
}

} // namespace

void installDashboard(DemoShop& shop)
{
    shop.get(QStringLiteral("dashboard"), {},
             [&shop](const HttpRequest& r, const DemoSession& s) { return dashboard(shop, r, s); });
}
