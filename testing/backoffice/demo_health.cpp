// "health": the server's set-up report that the connection check reads; the steps under "health_steps" in
// the shop data, or an all-good default.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_shop.h"

void installHealth(DemoShop& shop)
{
    shop.publicGet(QStringLiteral("health"), [&shop](const HttpRequest&) {
        const Json& data = shop.data();
        if (data.contains("health_steps") && data["health_steps"].is_array())
            return Envelope::ok({{"steps", data["health_steps"]}});
        Json steps = Json::array();
        steps.push_back({{"step", "config"}, {"ok", true}, {"info", "demo shop"}});
        steps.push_back({{"step", "database"}, {"ok", true}, {"info", "in memory"}});
        steps.push_back({{"step", "tables"}, {"ok", true}});
        return Envelope::ok({{"steps", steps}});
    });
}
