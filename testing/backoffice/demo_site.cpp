// The site card's data: the demo store's public site, for its owner.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_shop.h"

void installSite(DemoShop& shop)
{
    shop.get(QStringLiteral("site_info"), {}, [&shop](const HttpRequest&, const DemoSession& s) {
        // The site is the owner's business; staff accounts (and the owner acting as one) are not shown it.
        if (shop.user(s.userId).value("role", std::string()) != "admin")
            return Envelope::fail(403, QStringLiteral("forbidden"));
        const Json& data = shop.data();
        // The seeded site belongs to the demo store and its branches; a store registered here has none yet.
        if (shop.branch(s.sCode).is_null() || !data.contains("site") || !data["site"].is_object())
            return Envelope::ok({{"available", false}, {"url", ""}, {"published", false}, {"new_bookings", 0}});
        return Envelope::ok(data["site"]);
    });
}
