// The shop's own settings: its details (settings_get, settings_update with an optional "logo"
// picture), selling and the sale receipt (sales_settings), and the print settings with their paper
// and field catalogues (settings_print). Reading is open to every account; writing needs the
// "settings" right. The details land where the profile reads them, so auth_me shows a new name,
// currency and logo.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_images.h"
#include "testing/backoffice/demo_print_settings.h"
#include "testing/backoffice/demo_shop.h"

namespace {

// Sizes are in millimetres, as a4 with 210 by 297 shows. Rolls have a height of 0 and "custom" has
// 0 for both sides, so a 0 here means no fixed size.
const char* const kPapers = R"json({
 "roll_80": {"group": "roll", "w": 80, "h": 0},
 "roll_58": {"group": "roll", "w": 58, "h": 0},
 "roll_57": {"group": "roll", "w": 57.5, "h": 0},
 "label_50x30": {"group": "label", "w": 50, "h": 30},
 "label_62x40": {"group": "label", "w": 62, "h": 40},
 "a5": {"group": "sheet", "w": 148, "h": 210},
 "a4": {"group": "sheet", "w": 210, "h": 297},
 "custom": {"group": "custom", "w": 0, "h": 0}
})json";

const char* const kFields = R"json({
 "logo": {"group": "store", "label": "Logo"}, "store_name": {"group": "store", "label": "Store name"},
 "store_phone": {"group": "store", "label": "Store phone"}, "store_address": {"group": "store", "label": "Address"},
 "title": {"group": "ticket", "label": "Title"}, "track": {"group": "ticket", "label": "Tracking no."},
 "created": {"group": "ticket", "label": "Received"}, "status": {"group": "ticket", "label": "Status"},
 "client_name": {"group": "customer", "label": "Customer"}, "client_phone": {"group": "customer", "label": "Phone"},
 "device": {"group": "device", "label": "Device"}, "serial": {"group": "device", "label": "IMEI / Serial"},
 "pass": {"group": "device", "label": "Passcode"}, "pattern": {"group": "device", "label": "Pattern"},
 "problem": {"group": "device", "label": "Problem"}, "fault_type": {"group": "device", "label": "Fault"},
 "extras": {"group": "device", "label": "Accessories"}, "notes": {"group": "device", "label": "Notes"},
 "technician": {"group": "device", "label": "Technician"}, "warranty": {"group": "device", "label": "Warranty"},
 "total": {"group": "money", "label": "Total"}, "paid": {"group": "money", "label": "Paid"},
 "remaining": {"group": "money", "label": "Remaining"}, "due": {"group": "money", "label": "Due"},
 "qr": {"group": "codes", "label": "QR code"}, "barcode": {"group": "codes", "label": "Barcode"},
 "footer": {"group": "footer", "label": "Footer"}
})json";

// Parses a text on first use and keeps the result under its pointer, not its characters, so pass
// constants that live as long as the program. Parsing a second text can move the first result
// inside the hash: copy what the reference gives before asking for another.
const Json& parsedOnce(const char* text)
{
    static QHash<const char*, Json> cache;
    auto it = cache.find(text);
    if (it == cache.end())
        it = cache.insert(text, Json::parse(text));
    return *it;
}

// The right comes from the permissions of the account's role. A missing right reads as null, and
// neither null nor the number 1 equals true, so it takes a JSON true to grant it.
bool canSettings(DemoShop& shop, const DemoSession& s)
{
    return shop.authAnswer(s)["permissions"].value("settings", Json()) == true;
}

// The store record the session works in: the shop's, with its branch's own values over it.
Json storeOf(DemoShop& shop, const DemoSession& s)
{
    return shop.authAnswer(s)["store"];
}

// Lists the keys of the sign-up currencies, so {"EUR": ..., "USD": ...} gives the codes EUR and
// USD. Without that object the list is empty.
Json currencies(const DemoShop& shop)
{
    Json codes = Json::array();
    const Json& offered = DemoShop::objectOf(DemoShop::objectOf(shop.data(), "signup"), "currencies");
    for (auto it = offered.begin(); it != offered.end(); ++it)
        codes.push_back(it.key());
    return codes;
}

// Checks the request first and collects the new values in `changes`, then writes them together, so
// a refused request leaves the store and branch records as they were.
HttpResponse updateStore(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    if (!canSettings(shop, s))
        return Envelope::fail(403, QStringLiteral("forbidden"));
    const Json& body = r.body.is_object() ? r.body : Json::object();
    const QString name = DemoShop::textOf(body, "name").trimmed();
    if (name.isEmpty())
        return Envelope::fail(422, QStringLiteral("name_required"));
    std::optional<std::string> logo;
    // A refused picture refuses the whole update with its reason. Without a file `logo` stays
    // unset and the stored logo_url is kept.
    if (!r.files.isEmpty()) {
        QString refusal;
        logo = demoUploadedPhoto(r, refusal, QStringLiteral("logo"));
        if (!logo)
            return Envelope::fail(422, refusal);
    }
    Json changes = Json::object();
    changes["name"] = name.toStdString();
    // These four are written on each update: one the body leaves out becomes an empty text and
    // clears the stored value. Currency and country below keep theirs when absent.
    for (const char* key : {"phone", "email", "city", "address"})
        changes[key] = DemoShop::textOf(body, key).trimmed().toStdString();
    const QString currency = DemoShop::textOf(body, "currency").trimmed();
    if (!currency.isEmpty())
        changes["currency"] = currency.toStdString();
    if (body.contains("country")) {
        // Takes 49 and "49" alike; a text without leading digits reads as 0 and is refused.
        const int country = DemoShop::intOf(body, "country");
        if (country <= 0)
            return Envelope::fail(422, QStringLiteral("invalid_country"));
        changes["country"] = country;
    }
    if (logo)
        changes["logo_url"] = *logo;

    Json& store = shop.data()["store"];
    const bool mainStore = DemoShop::intOf(store, "s_code") == s.sCode;
    if (mainStore)
        store.update(changes);
    // A branch's own values stand over the shop's in its profile.
    if (shop.data().contains("branches") && shop.data()["branches"].is_array()) {
        for (Json& b : shop.data()["branches"]) {
            if (DemoShop::intOf(b, "s_code") != s.sCode)
                continue;
            for (auto it = changes.begin(); it != changes.end(); ++it) {
                // In the main store only values the branch record already holds are replaced,
                // since an old name left there would cover the new one in authAnswer(). In another
                // branch, say 2 beside main store 1, all the changes go in and the shop's record
                // stays as it is.
                if (b.contains(it.key()) || !mainStore)
                    b[it.key()] = it.value();
            }
        }
    }
    return Envelope::ok({{"store", storeOf(shop, s)}});
}

Json salesRecord(const DemoShop& shop)
{
    const Json& stored = DemoShop::objectOf(shop.data(), "sales_settings");
    return stored.empty() ? Json::object() : stored;
}

} // namespace

// The routes are registered without a permission, so the common checks ask for a signed-in account
// alone; the POST handlers ask canSettings() themselves before they change anything.
void installSettings(DemoShop& shop)
{
    shop.get(QStringLiteral("settings_get"), {}, [&shop](const HttpRequest&, const DemoSession& s) {
        return Envelope::ok({{"store", storeOf(shop, s)}, {"currencies", currencies(shop)}});
    });
    shop.post(QStringLiteral("settings_update"), {},
              [&shop](const HttpRequest& r, const DemoSession& s) { return updateStore(shop, r, s); });

    shop.get(QStringLiteral("sales_settings"), {},
             [&shop](const HttpRequest&, const DemoSession&) { return Envelope::ok(salesRecord(shop)); });
    shop.post(QStringLiteral("sales_settings"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        if (!canSettings(shop, s))
            return Envelope::fail(403, QStringLiteral("forbidden"));
        const Json& body = r.body.is_object() ? r.body : Json::object();
        const Json& receipt = DemoShop::objectOf(body, "receipt");
        Json record = Json::object();
        // 1, "1" and true switch selling on; 2 or a missing value is stored as 0.
        record["enabled"] = DemoShop::intOf(body, "enabled") == 1 ? 1 : 0;
        // The record is built anew: an omitted receipt value goes back to the default given here,
        // not to what was saved before, and unknown keys are dropped.
        record["receipt"] = {{"paper", receipt.value("paper", Json("roll_80"))},
                             {"footer", receipt.value("footer", Json(""))},
                             {"auto_print", receipt.value("auto_print", Json(true))}};
        shop.data()["sales_settings"] = record;
        return Envelope::ok(record);
    });

    shop.get(QStringLiteral("settings_print"), {}, [&shop](const HttpRequest&, const DemoSession&) {
        return Envelope::ok(
            {{"settings", demoPrintSettings(shop)}, {"papers", parsedOnce(kPapers)}, {"fields", parsedOnce(kFields)}});
    });
    shop.post(QStringLiteral("settings_print"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        if (!canSettings(shop, s))
            return Envelope::fail(403, QStringLiteral("forbidden"));
        const Json body = r.body.is_object() ? r.body : Json::object();
        const Json& settings = DemoShop::objectOf(body, "settings");
        // objectOf() gives an empty object for missing settings and for settings of another kind,
        // so both are refused here like {}.
        if (settings.empty())
            return Envelope::fail(422, QStringLiteral("invalid_input"));
        // Replaces the saved print settings whole, without merging, so the caller must send the
        // values it wants to keep.
        shop.data()["print_settings"] = settings;
        return Envelope::ok({{"settings", settings}});
    });
}
