// The point of sale: the selling catalogue (the branch's parts with their prices, barcodes and
// SKUs, and the used devices of "trading" still available, with the receipt settings of
// "sales_settings"), the lookup of one code (a device by serial, a part by barcode or SKU), and
// the sale itself: stock lowered (below zero too, with a warning per part), devices marked sold,
// the unpaid rest put on the customer, the sale kept in "sales" for the history. A repeated
// request id is answered by the shop's write rule (the first answer again, or refused with another
// body).
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_repairs.h"
#include "testing/backoffice/demo_shop.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

// Has to name the same list as the "sales" entry in the loop at the top of create(). Otherwise the
// lookup there would add a key and move the lists that its pointers lead into.
const QString kSales = QStringLiteral("sales");

// Removes the residue of binary fractions, 0.1 + 0.2 becoming 0.3 again, so that a test such as
// remaining > 0 in create() does not trip over a trace of a cent.
double cents(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Copies a fixed list of fields, so the rest of the stored part, its cost for one, does not reach
// the till. A missing field becomes an empty string.
Json sellablePart(const Json& p)
{
    Json out = Json::object();
    for (const char* key : {"part_id", "part_name", "part_category", "part_barcode", "part_sku", "quantity",
                            "low_stock_threshold", "image_url"})
        out[key] = p.contains(key) ? p[key] : Json("");
    // Replaces what the loop copied, so that both quantities are numbers even when the part lacks
    // them.
    out["quantity"] = DemoShop::intOf(p, "quantity");
    out["low_stock_threshold"] = DemoShop::intOf(p, "low_stock_threshold");
    out["unit_price"] = DemoRepairs::money(DemoRepairs::amountOf(p, "unit_price"));
    return out;
}

// Used for the catalogue, the lookup and the sale alike, so a device that is not shown cannot be
// sold either.
bool availableDevice(const Json& item, int sCode)
{
    return DemoShop::intOf(item, "s_code") == sCode && DemoShop::textOf(item, "status") == QLatin1String("available");
}

// The till's view of a device. Empty specs are skipped, and trimming the name removes the stray
// space when the brand or the model is missing.
Json sellableDevice(const Json& item)
{
    Json specs = Json::array();
    for (const char* key : {"storage", "color"}) {
        const QString v = DemoShop::textOf(item, key);
        if (!v.isEmpty())
            specs.push_back({{"value", v.toStdString()}});
    }
    const QString name = (DemoShop::textOf(item, "brand") + u' ' + DemoShop::textOf(item, "model")).trimmed();
    return {{"device_id", DemoShop::intOf(item, "i_id")},
            {"name", name.toStdString()},
            {"serial", DemoShop::textOf(item, "imei").toStdString()},
            {"price", DemoRepairs::money(DemoRepairs::amountOf(item, "sell_price"))},
            {"image_url", DemoShop::textOf(item, "image_url").toStdString()},
            {"condition", item.value("condition", Json("used"))},
            {"grade", item.value("grade", Json(""))},
            {"specs", specs}};
}

// Read from the shop's data on each call, so changed settings show in the next catalogue answer.
Json receiptOf(const DemoShop& shop)
{
    return DemoShop::objectOf(DemoShop::objectOf(shop.data(), "sales_settings"), "receipt");
}

// Ignores case and surrounding spaces. Devices are searched first, so a code that is both a serial
// and a barcode gives the device. A device is returned under "device" and a part under "data".
HttpResponse lookup(const DemoShop& shop, const QString& code, const DemoSession& s)
{
    const QString low = code.trimmed().toLower();
    for (const Json& item : DemoShop::listOf(shop.data(), "trading")) {
        // The test for an empty serial matters: without it an empty code would match the first
        // device that has none. The barcode and SKU below are guarded in the same way.
        const QString serial = DemoShop::textOf(item, "imei").toLower();
        if (availableDevice(item, s.sCode) && !serial.isEmpty() && serial == low)
            return Envelope::ok({{"found", true}, {"device", sellableDevice(item)}});
    }
    for (const Json& p : DemoShop::listOf(shop.data(), "spare_parts")) {
        if (DemoShop::intOf(p, "s_code") != s.sCode)
            continue;
        const QString barcode = DemoShop::textOf(p, "part_barcode").toLower();
        const QString sku = DemoShop::textOf(p, "part_sku").toLower();
        if ((!barcode.isEmpty() && barcode == low) || (!sku.isEmpty() && sku == low))
            return Envelope::ok({{"found", true}, {"data", sellablePart(p)}});
    }
    // An unknown code is a normal answer with found set to false, not an error.
    return Envelope::ok({{"found", false}});
}

HttpResponse products(const DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    // The presence of "code" decides, even when it is empty; the full catalogue is for requests
    // without it.
    if (r.query.contains("code"))
        return lookup(shop, DemoShop::textOf(r.query, "code"), s);
    Json parts = Json::array();
    for (const Json& p : DemoShop::listOf(shop.data(), "spare_parts")) {
        if (DemoShop::intOf(p, "s_code") == s.sCode)
            parts.push_back(sellablePart(p));
    }
    Json devices = Json::array();
    for (const Json& item : DemoShop::listOf(shop.data(), "trading")) {
        if (availableDevice(item, s.sCode))
            devices.push_back(sellableDevice(item));
    }
    return Envelope::ok({{"data", parts}, {"devices", devices}, {"receipt", receiptOf(shop)}});
}

// Returns a pointer into the list itself, so the caller can change the row in place; it holds
// until the list grows or shrinks. The branch has to match too, so another branch's row counts as
// not found. Null means no such row or no list.
Json* storedIn(Json& list, const char* idKey, int id, int sCode)
{
    if (!list.is_array())
        return nullptr;
    for (Json& row : list) {
        if (DemoShop::intOf(row, idKey) == id && DemoShop::intOf(row, "s_code") == sCode)
            return &row;
    }
    return nullptr;
}

// Runs in two phases: the first checks the whole request and may refuse it, the second books it
// and has no refusal left. That order keeps a rejected sale from leaving stock half lowered, so a
// new check belongs in the first phase.
HttpResponse create(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const Json& b = r.body;
    Json& data = shop.data();
    // Every list this sale touches exists before a pointer into one is taken: the shop's data
    // keeps its keys in a vector, and a key added later would move them.
    for (const char* key : {"trading", "spare_parts", "customers", "sales"}) {
        if (!data[key].is_array())
            data[key] = Json::array();
    }
    const Json& items = DemoShop::listOf(b, "items");
    if (items.empty())
        return Envelope::fail(422, QStringLiteral("empty_cart"));
    const QString method = DemoShop::textOf(b, "method");
    if (method != QLatin1String("cash") && method != QLatin1String("card") && method != QLatin1String("account"))
        return Envelope::fail(422, QStringLiteral("invalid_method"));

    // Every line checked before anything is booked.
    Json lines = Json::array();
    double subtotal = 0;
    for (const Json& it : items) {
        const int qty = DemoShop::intOf(it, "qty");
        const double price = DemoRepairs::amountOf(it, "price");
        // A price of 0 is allowed, for something given away.
        if (qty <= 0 || price < 0)
            return Envelope::fail(422, QStringLiteral("invalid_item"));
        Json line = {{"qty", qty},
                     {"price", DemoRepairs::money(price)},
                     {"line", DemoRepairs::money(price * qty)},
                     {"returned", 0}};
        // A line is a device, a part or free text, tried in that order; the first id present
        // decides.
        if (it.contains("device_id")) {
            Json* device = storedIn(data["trading"], "i_id", DemoShop::intOf(it, "device_id"), s.sCode);
            // A device is a single piece with its own serial, so any quantity but 1 is refused.
            if (!device || !availableDevice(*device, s.sCode) || qty != 1)
                return Envelope::fail(409, QStringLiteral("device_not_available"));
            line["device_id"] = DemoShop::intOf(it, "device_id");
            line["name"] = sellableDevice(*device)["name"];
        } else if (it.contains("part_id")) {
            // The part has to exist in this branch, but its stock is not compared with the
            // quantity; falling short leads to a warning later, not a refusal.
            Json* part = storedIn(data["spare_parts"], "part_id", DemoShop::intOf(it, "part_id"), s.sCode);
            if (!part)
                return Envelope::fail(404, QStringLiteral("part_not_found"));
            line["part_id"] = DemoShop::intOf(it, "part_id");
            line["name"] = DemoShop::textOf(*part, "part_name").toStdString();
        } else {
            // Free text, such as a service, touches no stock and needs nothing more than a name.
            const QString name = DemoShop::textOf(it, "name").trimmed();
            if (name.isEmpty())
                return Envelope::fail(422, QStringLiteral("invalid_item"));
            line["name"] = name.toStdString();
        }
        subtotal += price * qty;
        lines.push_back(line);
    }
    subtotal = cents(subtotal);
    // Held between 0 and the subtotal, so the total cannot go negative: a discount of 130 on 100
    // counts as 100. The subtotal is at least 0 because negative prices were refused, which clamp
    // needs for its bounds.
    const double discount = std::clamp(DemoRepairs::amountOf(b, "discount"), 0.0, subtotal);
    const double total = cents(subtotal - discount);
    // Limited to the total, so money given back as change is not recorded: 50 handed over for
    // 42.50 is kept as 42.50 paid and nothing remaining.
    const double paid = std::clamp(cents(DemoRepairs::amountOf(b, "paid")), 0.0, total);
    const double remaining = cents(total - paid);
    const int clientId = DemoShop::intOf(b, "client_id");
    // An id of 0 or less means a sale without a customer. A positive id that is not found is
    // refused, even when the sale is fully paid.
    Json* client = clientId > 0 ? storedIn(data["customers"], "c_id", clientId, s.sCode) : nullptr;
    if (clientId > 0 && !client)
        return Envelope::fail(404, QStringLiteral("client_not_found"));
    // A debt has to be put on someone, so a sale without a customer must be paid in full.
    if (remaining > 0 && !client)
        return Envelope::fail(422, QStringLiteral("client_required"));

    // One timestamp for the sale and its devices, so that the two agree.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const std::string seller = shop.user(s.userId).value("name", std::string());
    Json warnings = Json::array();
    for (const Json& line : lines) {
        if (line.contains("device_id")) {
            // Not tested for null: the checks above found this id in this branch, and no row has
            // been removed since.
            Json* device = storedIn(data["trading"], "i_id", line["device_id"].get<int>(), s.sCode);
            (*device)["status"] = "sold";
            (*device)["sold_at"] = now.toStdString();
            (*device)["paid"] = line["price"];
            if (client)
                (*device)["buyer"] = {{"name", (*client).value("c_name", Json(""))},
                                      {"phone", (*client).value("c_phone", Json(""))}};
        } else if (line.contains("part_id")) {
            Json* part = storedIn(data["spare_parts"], "part_id", line["part_id"].get<int>(), s.sCode);
            // Reads the current stock, so two lines for one part add up: with 3 in stock, two
            // lines of 2 leave 1 and then -1, and the second one warns. Reaching exactly 0 gives
            // no warning.
            const int left = DemoShop::intOf(*part, "quantity") - line["qty"].get<int>();
            (*part)["quantity"] = left;
            if (left < 0)
                warnings.push_back(line["name"]);
        }
    }
    // Added to what the customer already owes from earlier.
    if (client && remaining > 0)
        (*client)["remaining"] = DemoRepairs::money(DemoRepairs::amountOf(*client, "remaining") + remaining);

    Json& sales = data[kSales.toStdString()];
    // Numbers run on across all branches, since they share this list, and stay unique as long as
    // sales are only appended. Sale 12 gets the reference S-00012.
    const int id = int(sales.size()) + 1;
    const QString clientPhone = client ? DemoShop::textOf(*client, "c_phone") : QString();
    const QString digits = DemoShop::digitsOf(clientPhone);
    // The customer's name and phone are copied in, so the history keeps them as they were on the
    // day of the sale. The chat link stays empty when there is no number.
    Json sale = {{"sale_id", id},
                 {"s_code", s.sCode},
                 {"ref", QStringLiteral("S-%1").arg(id, 5, 10, QLatin1Char('0')).toStdString()},
                 {"created", now.toStdString()},
                 {"seller", seller},
                 {"client", client ? Json{{"id", clientId},
                                          {"name", (*client).value("c_name", Json(""))},
                                          {"phone", clientPhone.toStdString()}}
                                   : Json::object()},
                 {"status", "done"},
                 {"items", lines},
                 {"discount", DemoRepairs::money(discount)},
                 {"subtotal", DemoRepairs::money(subtotal)},
                 {"total", DemoRepairs::money(total)},
                 {"method", method.toStdString()},
                 {"paid", DemoRepairs::money(paid)},
                 {"remaining", DemoRepairs::money(remaining)},
                 {"currency", DemoShop::objectOf(data, "store").value("currency", Json(""))},
                 {"wa", digits.isEmpty() ? std::string() : ("https://wa.me/" + digits).toStdString()}};
    sales.push_back(sale);
    // A copy, so that the branch code is dropped from the answer while the stored sale keeps it.
    Json answered = sale;
    answered.erase("s_code");
    return Envelope::ok({{"sale", answered}, {"warnings", warnings}});
}

} // namespace

// Both handlers hold a reference to the shop, which must outlive them; the sale changes its data
// through it, while the catalogue just reads.
void installSales(DemoShop& shop)
{
    shop.get(QStringLiteral("sales_products"), QStringLiteral("sales"),
             [&shop](const HttpRequest& r, const DemoSession& s) { return products(shop, r, s); });
    shop.post(QStringLiteral("sales_create"), QStringLiteral("sales"),
              [&shop](const HttpRequest& r, const DemoSession& s) { return create(shop, r, s); });
}
