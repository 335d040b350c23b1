// The customer list: the paged list protocol with search and sort, per branch.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_paged_list.h"
#include "testing/backoffice/demo_shop.h"

namespace {

constexpr int kDefaultLimit = 25;
constexpr int kMaxLimit = 100;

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
}
