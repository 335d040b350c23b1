// The customers of a branch: the paged list with search and sort, customers_add (an existing
// customer of the same phone digits is answered, not added again), customers_edit, and one
// customer's file (customers_detail: the record, figures from the repairs, the repairs, what the
// customer owes and the sales).
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_ledger.h"
#include "testing/backoffice/demo_paged_list.h"
#include "testing/backoffice/demo_repairs.h"
#include "testing/backoffice/demo_shop.h"

#include <algorithm>
#include <optional>

namespace {

// Only customers_list uses these two; both go to its DemoPagedList.
constexpr int kDefaultLimit = 25;
constexpr int kMaxLimit = 100;

// Finds a customer for writing. The pointer leads into the stored list, so edit() changes the shop
// directly through it, and it must not be kept across an insertion into that list. An id that
// exists only in another branch gives null, just like an unknown one.
Json* customerOf(DemoShop& shop, int id, int sCode)
{
    // On a non-const object, operator[] adds a null entry when the key is missing, hence the array
    // check before the loop.
    Json& list = shop.data()["customers"];
    if (!list.is_array())
        return nullptr;
    for (Json& c : list) {
        if (DemoShop::intOf(c, "c_id") == id && DemoShop::intOf(c, "s_code") == sCode)
            return &c;
    }
    return nullptr;
}

// The name and phone a write must carry; an empty answer when both are there.
std::optional<HttpResponse> refusedFields(const QString& name, const QString& phone)
{
    if (name.isEmpty())
        return Envelope::fail(422, QStringLiteral("name_required"));
    // Counts characters of the trimmed text, separators included: "12-34" passes with five, "1234"
    // is refused.
    if (phone.size() < 5)
        return Envelope::fail(422, QStringLiteral("invalid_phone"));
    return std::nullopt;
}

// Validates first, then makes a single pass that both looks for the same phone and finds the
// highest id, and appends only when no match turned up.
HttpResponse add(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const QString name = DemoShop::textOf(r.body, "name").trimmed();
    const QString phone = DemoShop::textOf(r.body, "phone").trimmed();
    if (auto refused = refusedFields(name, phone))
        return *refused;
    const QString digits = DemoShop::digitsOf(phone);
    // Starting from 0 gives the first customer of an empty shop id 1.
    int top = 0;
    for (const Json& c : DemoShop::listOf(shop.data(), "customers")) {
        // Taken before the branch test, so ids are unique across branches: with ids 4 here and 9
        // elsewhere, the new customer gets 10.
        top = std::max(top, DemoShop::intOf(c, "c_id"));
        // Only this branch is compared, so two branches may each hold the same phone. On a match
        // the stored record stays as it is, and the name and address just sent are dropped.
        if (DemoShop::intOf(c, "s_code") == s.sCode && DemoShop::digitsOf(DemoShop::textOf(c, "c_phone")) == digits)
            return Envelope::ok({{"c_id", DemoShop::intOf(c, "c_id")}, {"existing", 1}});
    }
    Json& list = shop.data()["customers"];
    // Turns a missing or null entry into an array before the append.
    if (!list.is_array())
        list = Json::array();
    // The last three fields start empty for the list, whose "debt" order reads "remaining";
    // detail() works out its own figures from the repairs instead.
    list.push_back({{"c_id", top + 1},
                    {"s_code", s.sCode},
                    {"c_name", name.toStdString()},
                    {"c_phone", phone.toStdString()},
                    {"c_address", DemoShop::textOf(r.body, "address").trimmed().toStdString()},
                    {"repairs_count", 0},
                    {"last_visit", ""},
                    {"remaining", 0}});
    return Envelope::ok({{"c_id", top + 1}, {"existing", 0}});
}

HttpResponse edit(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    // The lookup precedes the field checks, so an unknown id answers 404 even when the name is
    // missing too.
    Json* c = customerOf(shop, DemoShop::intOf(r.body, "id"), s.sCode);
    if (!c)
        return Envelope::fail(404, QStringLiteral("customer_not_found"));
    const QString name = DemoShop::textOf(r.body, "name").trimmed();
    const QString phone = DemoShop::textOf(r.body, "phone").trimmed();
    // Both fields are checked before the first assignment, so a refused edit leaves the record
    // untouched. The address is not checked: an empty one replaces the stored one.
    if (auto refused = refusedFields(name, phone))
        return *refused;
    (*c)["c_name"] = name.toStdString();
    (*c)["c_phone"] = phone.toStdString();
    (*c)["c_address"] = DemoShop::textOf(r.body, "address").trimmed().toStdString();
    return Envelope::ok();
}

HttpResponse detail(const DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const int id = DemoShop::intOf(r.query, "id");
    const Json* found = nullptr;
    for (const Json& c : DemoShop::listOf(shop.data(), "customers")) {
        if (DemoShop::intOf(c, "c_id") == id && DemoShop::intOf(c, "s_code") == s.sCode)
            found = &c;
    }
    if (!found)
        return Envelope::fail(404, QStringLiteral("customer_not_found"));
    // The newest repair first, as the service lists a customer's history.
    QList<const Json*> stored;
    // Prepending reverses the stored order, so newest first depends on repairs being stored oldest
    // first: 1, 2, 3 becomes 3, 2, 1.
    for (const Json& t : DemoShop::listOf(shop.data(), "repairs")) {
        if (DemoShop::intOf(t, "c_id") == id && DemoShop::intOf(t, "s_code") == s.sCode)
            stored.prepend(&t);
    }
    Json repairs = Json::array();
    double billed = 0;
    double paid = 0;
    QString lastVisit;
    for (const Json* t : stored) {
        Json row = DemoRepairs::row(shop, *t, r, s);
        // Amounts are read from the stored ticket, while the visit date comes from the row built
        // for the answer.
        billed += DemoRepairs::amountOf(*t, "total");
        paid += DemoRepairs::amountOf(*t, "paid");
        // The first ten characters are an ISO date, so comparing text compares days. With no
        // repairs it stays empty. It must be read before the row is moved away below.
        lastVisit = std::max(lastVisit, DemoShop::textOf(row, "created").left(10));
        repairs.push_back(std::move(row));
    }
    const QList<const Json*> moves = DemoLedger::movements(shop, s.sCode, id);
    // The floor at zero applies to the sums, not to each repair: 100 billed with 150 paid and 200
    // billed with 120 paid leave 30, while 300 billed with 350 paid leaves 0, not -50.
    return Envelope::ok({{"customer",
                          {{"c_id", id},
                           {"c_name", (*found).value("c_name", Json(""))},
                           {"c_phone", (*found).value("c_phone", Json(""))},
                           {"c_address", (*found).value("c_address", Json(""))}}},
                         {"summary",
                          {{"repairs_count", repairs.size()},
                           {"total_billed", DemoRepairs::money(billed)},
                           {"total_paid", DemoRepairs::money(paid)},
                           {"total_remaining", DemoRepairs::money(std::max(0.0, billed - paid))},
                           {"last_visit", lastVisit.toStdString()}}},
                         {"repairs", repairs},
                         {"balances", DemoLedger::balances(moves)},
                         {"sales", DemoLedger::sales(shop, moves)}});
}

} // namespace

// The handlers keep a reference to the shop, so it must outlive them.
void installCustomers(DemoShop& shop)
{
    shop.get(QStringLiteral("customers_list"), QStringLiteral("customers"),
             [&shop](const HttpRequest& r, const DemoSession& s) {
                 QList<const Json*> rows;
                 // Gathers pointers, not copies; they hold only while the stored list is
                 // unchanged, so they are collected anew for each request.
                 for (const Json& c : DemoShop::listOf(shop.data(), "customers")) {
                     if (DemoShop::intOf(c, "s_code") == s.sCode)
                         rows.append(&c);
                 }
                 return DemoPagedList(kDefaultLimit, kMaxLimit)
                     .searchIn(DemoPagedList::fields({"c_name", "c_phone", "c_address"}))
                     // "recent": the newest customers first.
                     .sortBy(QStringLiteral("recent"),
                             [](const Json& a, const Json& b) { return a.value("c_id", 0) > b.value("c_id", 0); })
                     .sortBy(QStringLiteral("name"),
                             [](const Json& a, const Json& b) {
                                 return DemoShop::textOf(a, "c_name").localeAwareCompare(DemoShop::textOf(b, "c_name"))
                                        < 0;
                             })
                     .sortBy(QStringLiteral("debt"),
                             [](const Json& a, const Json& b) {
                                 // A customer without "remaining" counts as owing nothing and
                                 // sorts after those with a debt.
                                 return a.value("remaining", 0.0) > b.value("remaining", 0.0);
                             })
                     .show([](const Json& c) {
                         // Works on a copy, so dropping the branch code affects the answer and not
                         // the stored customer.
                         Json row = c;
                         row.erase("s_code");
                         return row;
                     })
                     .answer(r.query, rows);
             });
    shop.post(QStringLiteral("customers_add"), QStringLiteral("customers"),
              [&shop](const HttpRequest& r, const DemoSession& s) { return add(shop, r, s); });
    shop.post(QStringLiteral("customers_edit"), QStringLiteral("customers"),
              [&shop](const HttpRequest& r, const DemoSession& s) { return edit(shop, r, s); });
    shop.get(QStringLiteral("customers_detail"), QStringLiteral("customers"),
             [&shop](const HttpRequest& r, const DemoSession& s) { return detail(shop, r, s); });
}
