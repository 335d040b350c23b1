// Parts and stock: so far the shop's barcode label settings, which the stock list hands to the label
// sheet under "label" and an admin's print or share remembers. Kept per branch in "label_settings",
// one record with its "s_code" each.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_shop.h"

namespace {

// The label settings of a branch, made empty on first use.
Json& labelSettingsOf(DemoShop& shop, int sCode)
{
    Json& all = shop.data()["label_settings"];
    if (!all.is_array())
        all = Json::array();
    for (Json& s : all) {
        if (DemoShop::intOf(s, "s_code") == sCode)
            return s;
    }
    all.push_back({{"s_code", sCode}});
    return all.back();
}

void installLabelSettings(DemoShop& shop)
{
    shop.post(QStringLiteral("parts_label_settings"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        // The shop's own settings: the real service takes them from an admin only.
        if (shop.user(s.userId).value("role", std::string()) != "admin")
            return Envelope::fail(403, QStringLiteral("forbidden"));
        Json& stored = labelSettingsOf(shop, s.sCode);
        for (const char* key : {"paper", "show_store", "show_price", "show_sku"}) {
            if (r.body.is_object() && r.body.contains(key))
                stored[key] = r.body[key];
        }
        return Envelope::ok(Json::object());
    });
}

} // namespace

void installParts(DemoShop& shop)
{
    installLabelSettings(shop);
}
