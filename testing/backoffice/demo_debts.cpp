// What customers owe: the debts list (who owes, how much per currency, since when), one customer's
// account with its statement, and client_payment, which records a payment (the amount leaves the
// balance of its currency) or, for the owner only, deletes one again (the amount is owed again).
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_ledger.h"
#include "testing/backoffice/demo_repairs.h"
#include "testing/backoffice/demo_shop.h"

#include <QDateTime>

#include <algorithm>

namespace {

// The service sends at most this many rows; "more" tells that there are others.
constexpr int kMaxRows = 50;

// Both the customer id and the branch code have to match, so a customer of another branch counts
// as unknown. The pointer leads into the shop's own array and holds only until that array changes;
// null means no match.
const Json* customerOf(const DemoShop& shop, int id, int sCode)
{
    for (const Json& c : DemoShop::listOf(shop.data(), "customers")) {
        if (DemoShop::intOf(c, "c_id") == id && DemoShop::intOf(c, "s_code") == sCode)
            return &c;
    }
    return nullptr;
}

// Adds the bare numbers whatever their currency: 30 in one and 20 in another give 50. list() uses
// the result for ordering alone; the totals it sends stay apart by currency.
double sumOf(const Json& balances)
{
    double sum = 0;
    for (const auto& [currency, amount] : balances.items())
        sum += amount.get<double>();
    return sum;
}

QString reminder(const DemoShop& shop, const Json& customer, const Json& balances)
{
    const QString store = DemoShop::textOf(DemoShop::objectOf(shop.data(), "store"), "name");
    // The three texts go in with one arg() call, so a "%2" inside a customer's name stays as it is
    // and is not taken for a placeholder.
    return QStringLiteral("Hello %1, this is %2. Your open balance is %3.")
        .arg(DemoShop::textOf(customer, "c_name"), store, DemoLedger::amountsText(balances));
}

HttpResponse list(const DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const QString q = DemoShop::textOf(r.query, "q").trimmed();
    const bool oldest = DemoShop::textOf(r.query, "sort") == QLatin1String("oldest");
    // The sum and the days stand beside the JSON so that sorting needn't read them back out of it;
    // the sum itself is not sent.
    struct Row {
        Json json;
        double sum;
        int days;
    };
    QList<Row> rows;
    for (const Json& c : DemoShop::listOf(shop.data(), "customers")) {
        if (DemoShop::intOf(c, "s_code") != s.sCode)
            continue;
        // An empty search keeps everyone. Otherwise the name may match in any letter case, or the
        // phone must contain the text exactly as typed.
        if (!q.isEmpty() && !DemoShop::textOf(c, "c_name").contains(q, Qt::CaseInsensitive)
            && !DemoShop::textOf(c, "c_phone").contains(q))
            continue;
        const int id = DemoShop::intOf(c, "c_id");
        const QList<const Json*> moves = DemoLedger::movements(shop, s.sCode, id);
        const Json balances = DemoLedger::balances(moves);
        // A customer without an open balance gets no row and so doesn't count in "count" either.
        if (balances.empty())
            continue;
        const int days = DemoLedger::days(shop, moves, balances);
        rows.append({{{"client", id},
                      {"name", c.value("c_name", Json(""))},
                      {"days", days},
                      {"balances", balances},
                      {"whatsapp", DemoLedger::whatsapp(shop, c, reminder(shop, c, balances)).toStdString()}},
                     sumOf(balances),
                     days});
    }
    // Largest sum first, or longest owing first when "oldest" is asked for. The stable sort leaves
    // equal rows in the order of the stored customers.
    std::stable_sort(rows.begin(), rows.end(),
                     [oldest](const Row& a, const Row& b) { return oldest ? a.days > b.days : a.sum > b.sum; });
    Json totals = Json::object();
    int oldestDays = 0;
    Json data = Json::array();
    for (const Row& row : rows) {
        for (const auto& [currency, amount] : row.json["balances"].items()) {
            // A currency seen for the first time starts from 0. The totals and the oldest days are
            // taken before the row limit applies, so they cover rows that are not sent.
            const double before = totals.contains(currency) ? totals[currency].get<double>() : 0.0;
            totals[currency] = DemoRepairs::money(before + amount.get<double>());
        }
        oldestDays = std::max(oldestDays, row.days);
        // With 60 matching customers, 50 rows are sent, "count" is 60 and "more" is 1. Sorting has
        // to come first, since it decides which rows make the cut.
        if (data.size() < kMaxRows)
            data.push_back(row.json);
    }
    return Envelope::ok({{"data", data},
                         {"totals", totals},
                         {"count", rows.size()},
                         {"oldest_days", oldestDays},
                         {"more", rows.size() > kMaxRows ? 1 : 0}});
}

HttpResponse account(const DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const int id = DemoShop::intOf(r.query, "client_id");
    const Json* c = customerOf(shop, id, s.sCode);
    if (!c)
        return Envelope::fail(404, QStringLiteral("customer_not_found"));
    const QList<const Json*> moves = DemoLedger::movements(shop, s.sCode, id);
    const Json balances = DemoLedger::balances(moves);
    // The newest movement first.
    Json statement = Json::array();
    // Walking backwards relies on movements() giving the oldest first.
    for (auto it = moves.crbegin(); it != moves.crend(); ++it)
        statement.push_back(DemoLedger::shown(shop, **it));
    // Nothing owed leaves the text empty, and "whatsapp" is then an empty string instead of a
    // reminder about no debt.
    const QString text = balances.empty() ? QString()
                                          : reminder(shop, *c, balances) + QStringLiteral(" Statement: ")
                                                + QString::number(statement.size()) + QStringLiteral(" movements.");
    return Envelope::ok(
        {{"client", {{"id", id}, {"name", c->value("c_name", Json(""))}, {"phone", c->value("c_phone", Json(""))}}},
         {"balances", balances},
         {"days", DemoLedger::days(shop, moves, balances)},
         {"whatsapp", text.isEmpty() ? std::string() : DemoLedger::whatsapp(shop, *c, text).toStdString()},
         {"statement", statement}});
}

// One more than the highest id in the whole ledger, whatever the branch, so ids are unique across
// branches: 3, 7 and 5 give 8, an empty ledger gives 1.
int nextMovementId(const DemoShop& shop)
{
    int top = 0;
    for (const Json& m : DemoShop::listOf(shop.data(), "client_ledger"))
        top = std::max(top, DemoShop::intOf(m, "m_id"));
    return top + 1;
}

HttpResponse payment(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    // A reference, so the changes below reach the shop's data. A missing ledger is made an empty
    // array first, which lets both the deletion and the new payment work on it.
    Json& ledger = shop.data()["client_ledger"];
    if (!ledger.is_array())
        ledger = Json::array();
    if (r.body.contains("delete")) {
        // Only the owner, never a staff account (nor the owner acting as one), takes a payment back.
        if (s.actingOwnerId != 0 || shop.user(s.userId).value("role", std::string()) != "admin")
            return Envelope::fail(403, QStringLiteral("forbidden"));
        const int id = DemoShop::intOf(r.body, "delete");
        // The type is checked too, so the id of another kind of movement answers 404. Erasing
        // invalidates the iterator, hence the return right after it.
        for (auto it = ledger.begin(); it != ledger.end(); ++it) {
            if (DemoShop::intOf(*it, "m_id") == id && DemoShop::intOf(*it, "s_code") == s.sCode
                && DemoShop::textOf(*it, "type") == QLatin1String("payment")) {
                ledger.erase(it);
                return Envelope::ok();
            }
        }
        return Envelope::fail(404, QStringLiteral("not_found"));
    }
    const int client = DemoShop::intOf(r.body, "client_id");
    if (!customerOf(shop, client, s.sCode))
        return Envelope::fail(404, QStringLiteral("customer_not_found"));
    // The amount may come as a number or as text such as "12.50"; text that can't be read becomes
    // 0 and is refused below.
    const double amount = r.body.value("amount", Json(0)).is_number() ? r.body["amount"].get<double>()
                                                                      : DemoShop::textOf(r.body, "amount").toDouble();
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negative amounts.
    if (!(amount > 0))
        return Envelope::fail(422, QStringLiteral("invalid_amount"));
    const QString currency = DemoShop::textOf(r.body, "currency").trimmed().toUpper();
    if (currency.isEmpty())
        return Envelope::fail(422, QStringLiteral("invalid_currency"));
    // Anything but "card" or "transfer" is recorded as cash, without an error.
    QString method = DemoShop::textOf(r.body, "method");
    if (method != QLatin1String("card") && method != QLatin1String("transfer"))
        method = QStringLiteral("cash");
    const int id = nextMovementId(shop);
    // Stored with a minus sign: a payment of 15 becomes -15 and brings a balance of 20 down to 5.
    // The customer's id and branch are kept with it, as the ledger is shared.
    ledger.push_back({{"m_id", id},
                      {"s_code", s.sCode},
                      {"client", client},
                      {"type", "payment"},
                      {"amount", DemoRepairs::money(-amount)},
                      {"currency", currency.toStdString()},
                      {"method", method.toStdString()},
                      {"title", DemoShop::textOf(r.body, "note").trimmed().toStdString()},
                      {"at", DemoRepairs::storedTime(shop, QDateTime::currentDateTime()).toStdString()}});
    return Envelope::ok({{"id", id}});
}

} // namespace

// The handlers hold the shop by reference, so it must outlive them. Only the payment handler
// changes data; the other two take the shop as const.
void installDebts(DemoShop& shop)
{
    shop.get(QStringLiteral("debts_list"), QStringLiteral("debts"),
             [&shop](const HttpRequest& r, const DemoSession& s) { return list(shop, r, s); });
    shop.get(QStringLiteral("client_account"), QStringLiteral("debts"),
             [&shop](const HttpRequest& r, const DemoSession& s) { return account(shop, r, s); });
    shop.post(QStringLiteral("client_payment"), QStringLiteral("debts"),
              [&shop](const HttpRequest& r, const DemoSession& s) { return payment(shop, r, s); });
}
