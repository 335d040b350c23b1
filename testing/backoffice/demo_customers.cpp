// The customers of a branch: the paged list with search and sort, and customers_add (an existing
// customer of the same phone digits is answered, not added again) and customers_edit.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_paged_list.h"
#include "testing/backoffice/demo_shop.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kDefaultLimit = 25;
constexpr int kMaxLimit = 100;

Json* customerOf(DemoShop& shop, int id, int sCode)
{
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
    if (phone.size() < 5)
        return Envelope::fail(422, QStringLiteral("invalid_phone"));
    return std::nullopt;
}

HttpResponse add(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const QString name = DemoShop::textOf(r.body, "name").trimmed();
    const QString phone = DemoShop::textOf(r.body, "phone").trimmed();
    if (auto refused = refusedFields(name, phone))
        return *refused;
    const QString digits = DemoShop::digitsOf(phone);
    int top = 0;
    for (const Json& c : DemoShop::listOf(shop.data(), "customers")) {
        top = std::max(top, DemoShop::intOf(c, "c_id"));
        if (DemoShop::intOf(c, "s_code") == s.sCode && DemoShop::digitsOf(DemoShop::textOf(c, "c_phone")) == digits)
            return Envelope::ok({{"c_id", DemoShop::intOf(c, "c_id")}, {"existing", 1}});
    }
    Json& list = shop.data()["customers"];
    if (!list.is_array())
        list = Json::array();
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
    Json* c = customerOf(shop, DemoShop::intOf(r.body, "id"), s.sCode);
    if (!c)
        return Envelope::fail(404, QStringLiteral("customer_not_found"));
    const QString name = DemoShop::textOf(r.body, "name").trimmed();
    const QString phone = DemoShop::textOf(r.body, "phone").trimmed();
    if (auto refused = refusedFields(name, phone))
        return *refused;
    (*c)["c_name"] = name.toStdString();
    (*c)["c_phone"] = phone.toStdString();
    (*c)["c_address"] = DemoShop::textOf(r.body, "address").trimmed().toStdString();
    return Envelope::ok();
}

} // namespace

void installCustomers(DemoShop& shop)
{
    shop.get(QStringLiteral("customers_list"), QStringLiteral("customers"),
             [&shop](const HttpRequest& r, const DemoSession& s) {
                 QList<const Json*> rows;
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
                                 return a.value("remaining", 0.0) > b.value("remaining", 0.0);
                             })
                     .show([](const Json& c) {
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
}
