// Used devices the shop buys for resale and sells on: inventory_list (paged, "status" available or
// sold, searched over name, serial, seller and buyer), inventory_detail, inventory_add,
// inventory_edit, inventory_sell and inventory_delete (admins only), per branch, under the
// "trading" permission. The devices are kept in "trading", where the sale invoices find them too:
// a sale sets the buyer, the price and the day of sale they read.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_paged_list.h"
#include "testing/backoffice/demo_repairs.h"
#include "testing/backoffice/demo_shop.h"

#include <QDateTime>

#include <algorithm>

namespace {

const QString kPermission = QStringLiteral("trading");
// Fixed width with the largest unit first, so these times sort correctly as plain text.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

std::string text(const Json& object, const char* key)
{
    return DemoShop::textOf(object, key).toStdString();
}

Json money(const Json& object, const char* key)
{
    return DemoRepairs::money(DemoRepairs::amountOf(object, key));
}

// Anything but "sold" counts as available, a missing status included; record and the list filter
// both rely on this.
bool isSold(const Json& stored)
{
    return DemoShop::textOf(stored, "status") == QLatin1String("sold");
}

// A stored device as the service sends it.
Json record(const Json& stored)
{
    const Json& seller = DemoShop::objectOf(stored, "seller");
    const Json& buyer = DemoShop::objectOf(stored, "buyer");
    Json out = Json::object();
    out["i_id"] = DemoShop::intOf(stored, "i_id");
    out["i_name"] = text(stored, "name");
    out["i_category"] = text(stored, "category");
    // The serial is stored under "imei"; writeDevice makes the opposite translation.
    out["i_serial"] = text(stored, "imei");
    out["i_status"] = isSold(stored) ? "sold" : "available";
    out["i_condition"] = text(stored, "condition");
    out["i_grade"] = text(stored, "grade");
    // Stored as a boolean but sent as 1 or 0.
    out["i_featured"] = stored.value("featured", false) ? 1 : 0;
    out["i_buy_price"] = money(stored, "buy_price");
    out["i_repair_cost"] = money(stored, "repair_cost");
    out["i_sell_price"] = money(stored, "sell_price");
    out["i_original_price"] = money(stored, "original_price");
    out["i_buy_currency"] = text(stored, "buy_currency");
    out["i_sell_currency"] = text(stored, "sell_currency");
    out["i_buy_client"] = text(seller, "name");
    out["i_buy_phone"] = text(seller, "phone");
    out["i_sell_client"] = text(buyer, "name");
    out["i_sell_phone"] = text(buyer, "phone");
    out["i_show_public"] = DemoShop::intOf(stored, "show_public") != 0 ? 1 : 0;
    out["i_section_id"] = DemoShop::intOf(stored, "section_id");
    out["i_created"] = text(stored, "created");
    out["i_updated"] = text(stored, "updated");
    out["image_url"] = text(stored, "image_url");
    return out;
}

// Gives the position in the whole "trading" array, not within the branch, or -1. A device of
// another branch is not found, so callers answer 404 for it. The position is good only until a
// device is erased.
int deviceIndex(const DemoShop& shop, int sCode, int id)
{
    const Json& all = DemoShop::listOf(shop.data(), "trading");
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (DemoShop::intOf(all[i], "i_id") == id && DemoShop::intOf(all[i], "s_code") == sCode)
            return int(i);
    }
    return -1;
}

QString now()
{
    return QDateTime::currentDateTime().toString(kDateTimeFormat);
}

// A money value of a form: a number, a numeric text, or the empty text for none (kept as 0).
std::optional<double> amountIn(const Json& body, const char* key)
{
    // An absent field and an unreadable one both give nullopt; writeDevice tells them apart with
    // contains().
    if (!body.is_object() || !body.contains(key))
        return std::nullopt;
    const Json& v = body[key];
    if (v.is_number())
        return v.get<double>();
    if (v.is_string()) {
        const QString t = QString::fromStdString(v.get<std::string>()).trimmed();
        if (t.isEmpty())
            return 0.0;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    return std::nullopt;
}

// The fields the add and the edit share; false when a price is no number.
bool writeDevice(Json& stored, const Json& body)
{
    // All four prices are checked before the first write, so a false return leaves the device
    // untouched. A price sent as null is refused as well.
    for (const char* key : {"buy_price", "repair_cost", "sell_price", "original_price"}) {
        if (body.contains(key) && !amountIn(body, key))
            return false;
    }
    // Pairs of request key and stored key. Fields that were not sent keep their value, which lets
    // the edit send only some of them.
    for (const auto& [from, to] :
         {std::pair{"name", "name"}, {"category", "category"}, {"serial", "imei"}, {"condition", "condition"}}) {
        if (body.contains(from))
            stored[to] = DemoShop::textOf(body, from).trimmed().toStdString();
    }
    for (const char* key : {"buy_price", "repair_cost", "sell_price", "original_price"}) {
        if (const auto v = amountIn(body, key))
            stored[key] = DemoRepairs::money(*v);
    }
    // Taken as a number or as a JSON boolean: 1 and true both set it.
    if (body.contains("featured"))
        stored["featured"] = DemoShop::intOf(body, "featured") != 0 || body["featured"] == true;
    // Only a used device has a grade; for others a sent grade is stored as empty. The test reads
    // the condition just written above, so this must stay after that loop.
    if (body.contains("grade"))
        stored["grade"] = DemoShop::textOf(stored, "condition") == QLatin1String("used") ? text(body, "grade") : "";
    if (body.contains("show_public"))
        stored["show_public"] = DemoShop::intOf(body, "show_public") != 0 ? 1 : 0;
    // A negative section becomes 0.
    if (body.contains("section"))
        stored["section_id"] = std::max(0, DemoShop::intOf(body, "section"));
    // The form sends only an image name, which is put behind a fixed base address. An empty name
    // keeps the present picture.
    const QString image = DemoShop::textOf(body, "image").trimmed();
    if (!image.isEmpty())
        stored["image_url"] = (QStringLiteral("https://demo.tolvaren.test/") + image).toStdString();
    stored["updated"] = now().toStdString();
    return true;
}

// The specs of an added device: each "field_<id>" of the chosen category under its label.
Json specsOf(const DemoShop& shop, int sCode, const Json& body)
{
    Json specs = Json::object();
    // The category must belong to the branch as well; if none matches, the specs stay an empty
    // object.
    const int catId = DemoShop::intOf(body, "spec_category");
    for (const Json& cat : DemoShop::listOf(shop.data(), "spec_categories")) {
        if (DemoShop::intOf(cat, "s_code") != sCode || DemoShop::intOf(cat, "cat_id") != catId)
            continue;
        // The category's fields lead, not the request, so a "field_" key the category lacks is
        // ignored. With field 12 labelled "Storage", "field_12": "128 GB" is kept as "Storage"
        // with that value and the field's icon. Two fields with the same label would share one
        // entry, the later winning.
        for (const Json& field : DemoShop::listOf(cat, "fields")) {
            const std::string key = "field_" + std::to_string(DemoShop::intOf(field, "field_id"));
            const QString value = DemoShop::textOf(body, key.c_str()).trimmed();
            if (!value.isEmpty())
                specs[text(field, "field_label")] = {{"value", value.toStdString()},
                                                     {"icon", text(field, "field_icon")}};
        }
    }
    return specs;
}

// Narrows the devices by branch and status, turns them into records, and leaves search, order and
// paging to DemoPagedList.
HttpResponse list(const DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const QString status = DemoShop::textOf(r.query, "status").trimmed();
    if (!status.isEmpty() && status != QLatin1String("available") && status != QLatin1String("sold"))
        return Envelope::fail(422, QStringLiteral("invalid_status"));
    QList<Json> records;
    for (const Json& stored : DemoShop::listOf(shop.data(), "trading")) {
        if (DemoShop::intOf(stored, "s_code") != s.sCode)
            continue;
        // Skips a device when the wanted and the actual state differ: for "sold" the unsold ones,
        // for "available" the sold ones. An empty status keeps both.
        if (!status.isEmpty() && (status == QLatin1String("sold")) != isSold(stored))
            continue;
        records.append(record(stored));
    }
    // Pointers are taken only once records is complete, since a later append could move its
    // elements. The list must also live until answer() returns.
    QList<const Json*> rows;
    for (const Json& rec : records)
        rows.append(&rec);
    // Search and order name the "i_" fields, so they work on the converted records and not on the
    // stored devices. Ids rise as devices are added, which makes the highest id the newest.
    return DemoPagedList(25, 100)
        .searchIn(DemoPagedList::fields({"i_name", "i_serial", "i_buy_client", "i_sell_client"}))
        .sortBy(QStringLiteral("newest"),
                [](const Json& a, const Json& b) { return DemoShop::intOf(a, "i_id") > DemoShop::intOf(b, "i_id"); })
        .answer(r.query, rows);
}

HttpResponse detail(const DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const int at = deviceIndex(shop, s.sCode, DemoShop::intOf(r.query, "id"));
    if (at < 0)
        return Envelope::fail(404, QStringLiteral("not_found"));
    const Json& stored = DemoShop::listOf(shop.data(), "trading")[std::size_t(at)];
    Json item = record(stored);
    // Specs go out with the detail only; list rows do not carry them. Anything but an object is
    // sent as an empty one.
    item["specs"] = stored.contains("specs") && stored["specs"].is_object() ? stored["specs"] : Json::object();
    return Envelope::ok({{"item", item}});
}

HttpResponse add(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    if (DemoShop::textOf(r.body, "name").trimmed().isEmpty())
        return Envelope::fail(422, QStringLiteral("name_required"));
    Json& all = shop.data()["trading"];
    if (!all.is_array())
        all = Json::array();
    // One above the highest id of all branches, so ids stay unique across them: an empty list
    // gives 7001, a highest of 7012 gives 7013. If the device with the highest id is deleted, its
    // number is given out again.
    int id = 7000;
    for (const Json& d : all)
        id = std::max(id, DemoShop::intOf(d, "i_id"));
    ++id;
    Json stored = {{"i_id", id}, {"s_code", s.sCode}, {"status", "available"}, {"created", now().toStdString()}};
    // Runs before the device joins the list, so a bad price adds nothing.
    if (!writeDevice(stored, r.body))
        return Envelope::fail(422, QStringLiteral("invalid_price"));
    stored["seller"] = {{"name", DemoShop::textOf(r.body, "client").trimmed().toStdString()},
                        {"phone", DemoShop::textOf(r.body, "phone").trimmed().toStdString()}};
    stored["specs"] = specsOf(shop, s.sCode, r.body);
    all.push_back(std::move(stored));
    return Envelope::ok({{"i_id", id}});
}

HttpResponse edit(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const int at = deviceIndex(shop, s.sCode, DemoShop::intOf(r.body, "id"));
    if (at < 0)
        return Envelope::fail(404, QStringLiteral("not_found"));
    // An edit may leave the name out but not blank it, whereas add requires one.
    if (r.body.contains("name") && DemoShop::textOf(r.body, "name").trimmed().isEmpty())
        return Envelope::fail(422, QStringLiteral("name_required"));
    // Works on a copy that is put back at the end, so a refused edit changes nothing.
    Json stored = shop.data()["trading"][std::size_t(at)];
    if (!writeDevice(stored, r.body))
        return Envelope::fail(422, QStringLiteral("invalid_price"));
    // The edit names these fields "buy_client" and "buy_phone", where add reads "client" and
    // "phone". The seller is replaced whole each time, while the buyer is touched only when one of
    // its fields is sent.
    stored["seller"] = {{"name", DemoShop::textOf(r.body, "buy_client").trimmed().toStdString()},
                        {"phone", DemoShop::textOf(r.body, "buy_phone").trimmed().toStdString()}};
    // The edit sends the buyer and the status back as they were; the service takes them as sent.
    if (r.body.contains("status"))
        stored["status"] = DemoShop::textOf(r.body, "status") == QLatin1String("sold") ? "sold" : "available";
    if (r.body.contains("sell_client") || r.body.contains("sell_phone"))
        stored["buyer"] = {{"name", text(r.body, "sell_client")}, {"phone", text(r.body, "sell_phone")}};
    shop.data()["trading"][std::size_t(at)] = std::move(stored);
    return Envelope::ok(Json::object());
}

HttpResponse sell(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const int at = deviceIndex(shop, s.sCode, DemoShop::intOf(r.body, "id"));
    if (at < 0)
        return Envelope::fail(404, QStringLiteral("not_found"));
    // A reference into the shop data, with no copy in between, so every check has to come before
    // the first assignment.
    Json& stored = shop.data()["trading"][std::size_t(at)];
    if (isSold(stored))
        return Envelope::fail(409, QStringLiteral("device_sold"));
    const auto price = amountIn(r.body, "sell_price");
    // An empty text reads as 0 and is therefore refused like a missing price.
    if (!price || *price <= 0)
        return Envelope::fail(422, QStringLiteral("invalid_price"));
    // Taken once so that the sale and the update carry the same time.
    const std::string when = now().toStdString();
    stored["status"] = "sold";
    stored["sell_price"] = DemoRepairs::money(*price);
    // The sale counts as paid in full.
    stored["paid"] = DemoRepairs::money(*price);
    stored["sold_at"] = when;
    stored["updated"] = when;
    stored["buyer"] = {{"name", DemoShop::textOf(r.body, "client").trimmed().toStdString()},
                       {"phone", DemoShop::textOf(r.body, "phone").trimmed().toStdString()}};
    return Envelope::ok(Json::object());
}

HttpResponse remove(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    // The "trading" right opens this endpoint to other roles too, so the role is tested here,
    // before the lookup.
    if (shop.user(s.userId).value("role", std::string()) != "admin")
        return Envelope::fail(403, QStringLiteral("forbidden"));
    const int at = deviceIndex(shop, s.sCode, DemoShop::intOf(r.body, "id"));
    if (at < 0)
        return Envelope::fail(404, QStringLiteral("not_found"));
    Json& all = shop.data()["trading"];
    // Later devices move down one place, so a position found earlier must not be used after this.
    all.erase(all.begin() + at);
    return Envelope::ok(Json::object());
}

} // namespace

// Each handler passes on the shop it holds by reference, so the shop must outlive them all.
void installTrading(DemoShop& shop)
{
    shop.get(QStringLiteral("inventory_list"), kPermission,
             [&shop](const HttpRequest& r, const DemoSession& s) { return list(shop, r, s); });
    shop.get(QStringLiteral("inventory_detail"), kPermission,
             [&shop](const HttpRequest& r, const DemoSession& s) { return detail(shop, r, s); });
    shop.post(QStringLiteral("inventory_add"), kPermission,
              [&shop](const HttpRequest& r, const DemoSession& s) { return add(shop, r, s); });
    shop.post(QStringLiteral("inventory_edit"), kPermission,
              [&shop](const HttpRequest& r, const DemoSession& s) { return edit(shop, r, s); });
    shop.post(QStringLiteral("inventory_sell"), kPermission,
              [&shop](const HttpRequest& r, const DemoSession& s) { return sell(shop, r, s); });
    shop.post(QStringLiteral("inventory_delete"), kPermission,
              [&shop](const HttpRequest& r, const DemoSession& s) { return remove(shop, r, s); });
}
