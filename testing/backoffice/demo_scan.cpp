// The code scan page's lookup: a repair of the branch found by its tracking code, in any letter
// case; "not_found" for a code no ticket of the branch carries.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_shop.h"

void installScan(DemoShop& shop)
{
    shop.get(QStringLiteral("repairs_lookup_track"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        const QString code = DemoShop::textOf(r.query, "code").trimmed();
        for (const Json& t : DemoShop::listOf(shop.data(), "repairs")) {
            if (!code.isEmpty() && DemoShop::intOf(t, "s_code") == s.sCode
                && DemoShop::textOf(t, "track").compare(code, Qt::CaseInsensitive) == 0)
                return Envelope::ok({{"action", "edit"}, {"r_id", DemoShop::intOf(t, "r_id")}});
        }
        return Envelope::fail(404, QStringLiteral("not_found"));
    });
}
