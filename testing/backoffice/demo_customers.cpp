// The customer list: the paged list protocol with search and sort, per branch.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_shop.h"

#include <algorithm>

namespace {

constexpr int kDefaultLimit = 25;
constexpr int kMaxLimit = 100;

bool matches(const Json& row, const QString& search)
{
    for (const char* key : {"c_name", "c_phone", "c_address"}) {
        if (DemoShop::textOf(row, key).contains(search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

void installCustomers(DemoShop& shop)
{
    shop.get(
        QStringLiteral("customers_list"), QStringLiteral("customers"),
        [&shop](const HttpRequest& r, const DemoSession& s) {
            const int page = std::max(1, DemoShop::intOf(r.query, "page", 1));
            int limit = DemoShop::intOf(r.query, "limit", kDefaultLimit);
            if (limit <= 0)
                limit = kDefaultLimit;
            limit = std::min(limit, kMaxLimit);
            const QString search = DemoShop::textOf(r.query, "search").trimmed();
            const QString sort = DemoShop::textOf(r.query, "sort");

            QList<Json> rows;
            if (shop.data().contains("customers") && shop.data()["customers"].is_array()) {
                for (const Json& c : shop.data()["customers"]) {
                    if (DemoShop::intOf(c, "s_code") == s.sCode && (search.isEmpty() || matches(c, search)))
                        rows.append(c);
                }
            }
            if (sort == QLatin1String("name")) {
                std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
                    return DemoShop::textOf(a, "c_name").localeAwareCompare(DemoShop::textOf(b, "c_name")) < 0;
                });
            } else if (sort == QLatin1String("debt")) {
                std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
                    return a.value("remaining", 0.0) > b.value("remaining", 0.0);
                });
            } else {
                // "recent": the newest customers first.
                std::stable_sort(rows.begin(), rows.end(),
                                 [](const Json& a, const Json& b) { return a.value("c_id", 0) > b.value("c_id", 0); });
            }

            const int total = int(rows.size());
            const int pages = std::max(1, (total + limit - 1) / limit);
            Json data = Json::array();
            for (qsizetype i = qsizetype(page - 1) * limit; i < std::min<qsizetype>(total, qsizetype(page) * limit);
                 ++i) {
                Json row = rows[i];
                row.erase("s_code");
                data.push_back(std::move(row));
            }
            return Envelope::ok({{"data", data}, {"pagination", {{"page", page}, {"pages", pages}, {"total", total}}}});
        });
}
