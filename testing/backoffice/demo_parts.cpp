// Parts and stock: the branch's stock list (the spare parts repairs book from), stock movements
// with their log (kept in "part_log", newest last; a restock may be booked as a purchase, numbered
// from "purchase_seq"), showing a part in the public store, deleting one (admins only), adding and editing parts (a generated barcode when none is given, "barcode_taken" when another part has it) with their photos, the suppliers, the store
// card's spec categories and store sections (per branch in "spec_categories" and
// "store_sections"), and the shop's barcode label settings, which the stock list hands to the
// label sheet under "label" and an admin's print or share remembers (per branch in
// "label_settings").
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_images.h"
#include "testing/backoffice/demo_repairs.h"
#include "testing/backoffice/demo_shop.h"

#include <QDateTime>

#include <algorithm>

namespace {

const QString kInventory = QStringLiteral("inventory");

// The label settings of a branch, made empty on first use.
Json& labelSettingsOf(DemoShop& shop, int sCode)
{
    // Each branch has one entry, found by its s_code. The reference leads into this array, so it
    // must not be kept past a later call, which may append another branch's entry and move the
    // others.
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
        // Only these four keys are taken over, so a body cannot change the entry's s_code or add
        // keys of its own. A key that is left out keeps its stored value, and values are stored as
        // they are sent.
        for (const char* key : {"paper", "show_store", "show_price", "show_sku"}) {
            if (r.body.is_object() && r.body.contains(key))
                stored[key] = r.body[key];
        }
        return Envelope::ok(Json::object());
    });
}

// A stored part as the list sends it: the service works out the low-stock flag, at or below a
// threshold above 0.
Json listedPart(const Json& p)
{
    // Works on a copy, so the dropped branch and the worked-out fields do not reach the stored
    // part.
    Json out = p;
    out.erase("s_code");
    const int quantity = DemoShop::intOf(p, "quantity");
    const int threshold = DemoShop::intOf(p, "low_stock_threshold");
    // With a threshold of 3, quantity 3 is flagged and 4 is not; with a threshold of 0, even an
    // empty stock is not.
    out["low_stock"] = threshold > 0 && quantity <= threshold;
    out["part_show_public"] = DemoShop::intOf(p, "part_show_public") != 0 ? 1 : 0;
    out["unit_cost"] = DemoRepairs::money(DemoRepairs::amountOf(p, "unit_cost"));
    out["unit_price"] = DemoRepairs::money(DemoRepairs::amountOf(p, "unit_price"));
    // Parts stored without these two keys get empty ones, so every row of the list carries them.
    if (!out.contains("specs"))
        out["specs"] = Json::array();
    if (!out.contains("part_spec_category_id"))
        out["part_spec_category_id"] = 0;
    return out;
}

// The branch's part `id`, as the index into "spare_parts"; -1 when it has none of that id.
int partIndex(const DemoShop& shop, int sCode, int id)
{
    // An index lets callers with a writable shop change or erase the part through shop.data(). It
    // holds only until a part is erased from the list.
    const Json& parts = DemoShop::listOf(shop.data(), "spare_parts");
    for (int i = 0; i < int(parts.size()); ++i) {
        // An id of 0 or less never matches, whatever the rows hold.
        if (id > 0 && DemoShop::intOf(parts[i], "part_id") == id && DemoShop::intOf(parts[i], "s_code") == sCode)
            return i;
    }
    return -1;
}

// What "buy_mode" may be. moveStock() and addPart() both check against this list and answer
// invalid_buy to anything else.
const QStringList& buyModes()
{
    static const QStringList modes{QStringLiteral("cash"), QStringLiteral("card"), QStringLiteral("transfer"),
                                   QStringLiteral("account")};
    return modes;
}

// New entries go to the end, which partLog() relies on to give the newest first. `change` is
// signed, below 0 for stock taken out. The user's name is stored as text, so an entry keeps the
// name the user had at the time.
void logMovement(DemoShop& shop, const DemoSession& s, int partId, int change, const QString& reason,
                 const QString& note)
{
    Json& log = shop.data()["part_log"];
    if (!log.is_array())
        log = Json::array();
    log.push_back(
        {{"part_id", partId},
         {"s_code", s.sCode},
         {"change_qty", change},
         {"reason", reason.toStdString()},
         {"note", note.toStdString()},
         {"log_created", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString()},
         {"u_name", shop.user(s.userId).value("name", std::string())},
         {"repair_id", 0}});
}

// Everything that can refuse the request is checked before the part is touched, so a refused call
// leaves the quantity, the log and the purchase number as they were.
HttpResponse moveStock(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const int at = partIndex(shop, s.sCode, DemoShop::intOf(r.body, "part_id"));
    if (at < 0)
        return Envelope::fail(404, QStringLiteral("not_found"));
    const QString mode = DemoShop::textOf(r.body, "mode");
    const int qty = DemoShop::intOf(r.body, "qty");
    if ((mode != QLatin1String("use") && mode != QLatin1String("restock")) || qty <= 0)
        return Envelope::fail(422, QStringLiteral("invalid_qty"));
    const QString buyMode = DemoShop::textOf(r.body, "buy_mode");
    // A "buy_mode" counts only with a restock; sent along with "use" it is ignored.
    const bool buying = mode == QLatin1String("restock") && !buyMode.isEmpty();
    if (buying) {
        // The right to buy comes from the account's role as described under "roles". A role that
        // is not listed there gives an empty object and so no right. A plain restock does not get
        // here and needs no such right.
        const Json role = DemoShop::objectOf(shop.data(), "roles")
                              .value(shop.user(s.userId).value("role", std::string()), Json::object());
        if (!role.value("purchases", false))
            return Envelope::fail(403, QStringLiteral("forbidden"));
        if (!buyModes().contains(buyMode) || DemoRepairs::amountOf(r.body, "buy_cost") < 0)
            return Envelope::fail(422, QStringLiteral("invalid_buy"));
    }
    Json& part = shop.data()["spare_parts"][at];
    // The same signed number goes into the stock and the log: using 2 of 10 stores 8 and logs -2.
    const int change = mode == QLatin1String("use") ? -qty : qty;
    part["quantity"] = DemoShop::intOf(part, "quantity") + change;
    const QString note = DemoShop::textOf(r.body, "note").trimmed();
    // The log does not repeat the request's mode: "use" is logged as "adjustment", and a restock
    // as "purchase" when it was booked as one.
    logMovement(shop, s, DemoShop::intOf(part, "part_id"), change,
                buying                         ? QStringLiteral("purchase")
                : mode == QLatin1String("use") ? QStringLiteral("adjustment")
                                               : QStringLiteral("restock"),
                note);
    if (!buying)
        return Envelope::ok(Json::object());
    // The counter holds the last number given out, so a stored 41 gives P-42 and becomes 42.
    // addPart() draws from the same counter, which keeps the numbers of both in one row.
    const int no = DemoShop::intOf(shop.data(), "purchase_seq") + 1;
    shop.data()["purchase_seq"] = no;
    return Envelope::ok({{"purchase_no", QStringLiteral("P-%1").arg(no).toStdString()}});
}

HttpResponse partLog(const DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const int partId = DemoShop::intOf(r.query, "part_id");
    // Held between 1 and 500, with 50 when the query names none, so a limit of 0 still gives one
    // entry.
    const int limit = std::clamp(DemoShop::intOf(r.query, "limit", 50), 1, 500);
    if (partIndex(shop, s.sCode, partId) < 0)
        return Envelope::fail(404, QStringLiteral("not_found"));
    Json data = Json::array();
    const Json& log = DemoShop::listOf(shop.data(), "part_log");
    // Walks from the end for newest first. The limit counts the rows taken, not the rows looked
    // at, so entries of other parts or branches do not use it up.
    for (auto it = log.rbegin(); it != log.rend() && int(data.size()) < limit; ++it) {
        if (DemoShop::intOf(*it, "part_id") != partId || DemoShop::intOf(*it, "s_code") != s.sCode)
            continue;
        Json row = *it;
        row.erase("s_code");
        row.erase("part_id");
        data.push_back(row);
    }
    return Envelope::ok({{"data", data}});
}

// The branch's rows of `list`, without the branch.
Json branchRows(const DemoShop& shop, const char* list, int sCode)
{
    Json out = Json::array();
    for (const Json& row : DemoShop::listOf(shop.data(), list)) {
        if (DemoShop::intOf(row, "s_code") != sCode)
            continue;
        // Copied before the branch is taken out, because the stored row needs its s_code for the
        // next request.
        Json shown = row;
        shown.erase("s_code");
        out.push_back(shown);
    }
    return out;
}

void installSuppliers(DemoShop& shop)
{
    shop.get(QStringLiteral("suppliers_list"), {}, [&shop](const HttpRequest&, const DemoSession& s) {
        Json data = Json::array();
        // Built field by field and not through branchRows(), so only the id and the name are sent,
        // whatever else a supplier's row holds.
        for (const Json& row : DemoShop::listOf(shop.data(), "suppliers")) {
            if (DemoShop::intOf(row, "s_code") == s.sCode)
                data.push_back(
                    {{"id", DemoShop::intOf(row, "id")}, {"name", DemoShop::textOf(row, "name").toStdString()}});
        }
        return Envelope::ok({{"data", data}});
    });
}

// Whether another part of the branch than `exceptId` carries `barcode`.
bool barcodeTaken(const DemoShop& shop, int sCode, const QString& barcode, int exceptId)
{
    // Codes are compared exactly, so a difference in case makes them different. `exceptId` lets a
    // part keep its own barcode when it is edited; addPart() passes 0, as its part has no id yet.
    for (const Json& p : DemoShop::listOf(shop.data(), "spare_parts")) {
        if (DemoShop::intOf(p, "s_code") == sCode && DemoShop::intOf(p, "part_id") != exceptId
            && DemoShop::textOf(p, "part_barcode") == barcode)
            return true;
    }
    return false;
}

// The stored form of what the part form sends.
void writePart(Json& part, const Json& body)
{
    // All of these fields are overwritten on each call, so nothing is kept from before for a field
    // the form left blank. The quantity is not among them: addPart() sets it for a new part, and
    // moveStock() changes it with a log entry.
    for (const char* key :
         {"part_name", "part_category", "part_barcode", "part_sku", "part_kind", "part_image", "part_condition"})
        part[key] = DemoShop::textOf(body, key).trimmed().toStdString();
    part["unit_cost"] = DemoRepairs::amountOf(body, "unit_cost");
    part["unit_price"] = DemoRepairs::amountOf(body, "unit_price");
    part["low_stock_threshold"] = DemoShop::intOf(body, "low_stock_threshold");
    part["part_show_public"] = DemoShop::intOf(body, "show_public") != 0 ? 1 : 0;
    part["part_section_id"] = DemoShop::intOf(body, "section");
    part["part_spec_category_id"] = DemoShop::intOf(body, "spec_category");
}

// The spec values sent as "field_<id>", stored by their field's label as the list gives them back.
Json storedSpecs(const DemoShop& shop, int sCode, const Json& body)
{
    Json out = Json::array();
    if (!body.is_object())
        return out;
    // The branch's own fields drive the loop, not the keys of the body, so a "field_" key the
    // branch does not define is ignored. A field 12 labelled "Color" and sent as field_12 with "
    // Red " is stored as label "Color" and value "Red"; a blank value is left out.
    for (const Json& category : DemoShop::listOf(shop.data(), "spec_categories")) {
        if (DemoShop::intOf(category, "s_code") != sCode)
            continue;
        for (const Json& field : DemoShop::listOf(category, "fields")) {
            const std::string key = "field_" + std::to_string(DemoShop::intOf(field, "field_id"));
            const QString value = DemoShop::textOf(body, key.c_str()).trimmed();
            if (!value.isEmpty())
                out.push_back(
                    {{"label", DemoShop::textOf(field, "field_label").toStdString()}, {"value", value.toStdString()}});
        }
    }
    return out;
}

HttpResponse addPart(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    if (DemoShop::textOf(r.body, "part_name").trimmed().isEmpty())
        return Envelope::fail(422, QStringLiteral("invalid_name"));
    QString barcode = DemoShop::textOf(r.body, "part_barcode").trimmed();
    if (!barcode.isEmpty() && barcodeTaken(shop, s.sCode, barcode, 0))
        return Envelope::fail(409, QStringLiteral("barcode_taken"));
    // The highest id is taken over all branches, so a new id is unique in the whole list, and the
    // start value makes the lowest new id 701. Without a barcode of its own, part 701 gets
    // 8690000000701.
    int id = 700;
    for (const Json& p : DemoShop::listOf(shop.data(), "spare_parts"))
        id = std::max(id, DemoShop::intOf(p, "part_id"));
    ++id;
    // A generated code: the shop's prefix and the part's number, 13 digits.
    if (barcode.isEmpty())
        barcode = QStringLiteral("869%1").arg(id, 10, 10, QLatin1Char('0'));
    // The part is put together apart from the list and appended at the very end, so the
    // invalid_buy refusal below leaves both the stock list and the purchase number unchanged.
    Json part{{"part_id", id}, {"s_code", s.sCode}};
    writePart(part, r.body);
    part["specs"] = storedSpecs(shop, s.sCode, r.body);
    // writePart() has just stored the barcode as it was sent, perhaps empty, so the settled one
    // has to be written after it.
    part["part_barcode"] = barcode.toStdString();
    // A quantity below 0 starts the part at 0.
    part["quantity"] = std::max(0, DemoShop::intOf(r.body, "quantity"));
    Json answer{{"part_id", id}, {"part_barcode", barcode.toStdString()}};
    const QString buyMode = DemoShop::textOf(r.body, "buy_mode");
    // A purchase number is drawn only when stock comes in with the part. With quantity 0 the
    // "buy_mode" is ignored and not even checked.
    if (!buyMode.isEmpty() && DemoShop::intOf(part, "quantity") > 0) {
        if (!buyModes().contains(buyMode))
            return Envelope::fail(422, QStringLiteral("invalid_buy"));
        const int no = DemoShop::intOf(shop.data(), "purchase_seq") + 1;
        shop.data()["purchase_seq"] = no;
        answer["purchase_no"] = QStringLiteral("P-%1").arg(no).toStdString();
    }
    shop.data()["spare_parts"].push_back(part);
    return Envelope::ok(answer);
}

HttpResponse editPart(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const int at = partIndex(shop, s.sCode, DemoShop::intOf(r.body, "part_id"));
    if (at < 0)
        return Envelope::fail(404, QStringLiteral("not_found"));
    // This is the stored part itself, not a copy, so the barcode has to be settled and checked
    // before writePart() changes anything.
    Json& part = shop.data()["spare_parts"][at];
    QString barcode = DemoShop::textOf(r.body, "part_barcode").trimmed();
    // A blank barcode means keeping the present one, so clearing the field in the form does not
    // take a part's code away.
    if (barcode.isEmpty())
        barcode = DemoShop::textOf(part, "part_barcode");
    if (barcodeTaken(shop, s.sCode, barcode, DemoShop::intOf(part, "part_id")))
        return Envelope::fail(409, QStringLiteral("barcode_taken"));
    writePart(part, r.body);
    // The specs are replaced as a whole, so a spec whose value comes back blank disappears from
    // the part.
    part["specs"] = storedSpecs(shop, s.sCode, r.body);
    // Written again after writePart(), which would otherwise leave a blank barcode in place of the
    // one kept above.
    part["part_barcode"] = barcode.toStdString();
    return Envelope::ok({{"part_barcode", barcode.toStdString()}});
}

void installPartForm(DemoShop& shop)
{
    shop.post(QStringLiteral("parts_add"), kInventory,
              [&shop](const HttpRequest& r, const DemoSession& s) { return addPart(shop, r, s); });
    shop.post(QStringLiteral("parts_edit"), kInventory,
              [&shop](const HttpRequest& r, const DemoSession& s) { return editPart(shop, r, s); });
    shop.post(QStringLiteral("upload_image"), {}, [&shop](const HttpRequest& r, const DemoSession&) {
        QString refusal;
        if (!demoUploadedPhoto(r, refusal))
            return Envelope::fail(422, refusal);
        const QString folder = DemoShop::textOf(r.body, "subfolder").trimmed();
        // One counter serves all folders, so no two uploads get the same number. With 4 stored, an
        // upload to folder "parts" becomes uploads/parts/5.jpg, and one without a folder goes
        // under "misc".
        const int n = DemoShop::intOf(shop.data(), "upload_seq") + 1;
        shop.data()["upload_seq"] = n;
        const QString path =
            QStringLiteral("uploads/%1/%2.jpg").arg(folder.isEmpty() ? QStringLiteral("misc") : folder).arg(n);
        return Envelope::ok({{"path", path.toStdString()},
                             {"url", (QStringLiteral("https://demo.tolvaren.test/") + path).toStdString()}});
    });
}

void installStoreCard(DemoShop& shop)
{
    shop.get(QStringLiteral("lookup_spec_categories"), {}, [&shop](const HttpRequest&, const DemoSession& s) {
        return Envelope::ok({{"data", branchRows(shop, "spec_categories", s.sCode)}});
    });
    // The rows are sent under "sections" here, not under "data" as in the lookup above.
    shop.get(QStringLiteral("products_meta"), {}, [&shop](const HttpRequest&, const DemoSession& s) {
        return Envelope::ok({{"sections", branchRows(shop, "store_sections", s.sCode)}});
    });
}

void installStock(DemoShop& shop)
{
    shop.post(QStringLiteral("parts_stock"), kInventory,
              [&shop](const HttpRequest& r, const DemoSession& s) { return moveStock(shop, r, s); });
    shop.get(QStringLiteral("parts_log"), kInventory,
             [&shop](const HttpRequest& r, const DemoSession& s) { return partLog(shop, r, s); });
    shop.get(QStringLiteral("parts_list"), kInventory, [&shop](const HttpRequest&, const DemoSession& s) {
        Json data = Json::array();
        for (const Json& p : DemoShop::listOf(shop.data(), "spare_parts")) {
            if (DemoShop::intOf(p, "s_code") == s.sCode)
                data.push_back(listedPart(p));
        }
        // A copy again, because the stored entry must keep the s_code that labelSettingsOf() finds
        // it by. A branch that has saved no settings gets an empty object.
        Json label = labelSettingsOf(shop, s.sCode);
        label.erase("s_code");
        return Envelope::ok({{"data", data}, {"label", label}});
    });
    shop.post(QStringLiteral("products_public"), kInventory, [&shop](const HttpRequest& r, const DemoSession& s) {
        // Devices of the trading area share this endpoint under another type; only parts live here.
        if (DemoShop::textOf(r.body, "type") != QLatin1String("p"))
            return Envelope::fail(422, QStringLiteral("invalid_type"));
        // Looked up within the session's branch, so the id of another branch's part answers
        // not_found.
        const int at = partIndex(shop, s.sCode, DemoShop::intOf(r.body, "id"));
        if (at < 0)
            return Envelope::fail(404, QStringLiteral("not_found"));
        shop.data()["spare_parts"][at]["part_show_public"] = DemoShop::intOf(r.body, "on") != 0 ? 1 : 0;
        return Envelope::ok(Json::object());
    });
    shop.post(QStringLiteral("parts_delete"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        // The role is tested before the lookup, so anyone but an admin gets forbidden whether the
        // part exists or not.
        if (shop.user(s.userId).value("role", std::string()) != "admin")
            return Envelope::fail(403, QStringLiteral("forbidden"));
        const int at = partIndex(shop, s.sCode, DemoShop::intOf(r.body, "id"));
        if (at < 0)
            return Envelope::fail(404, QStringLiteral("not_found"));
        Json& parts = shop.data()["spare_parts"];
        // Only the part goes. Its entries stay in "part_log", but partLog() answers not_found for
        // an id that is no longer in the list.
        parts.erase(parts.begin() + at);
        return Envelope::ok(Json::object());
    });
}

} // namespace

// The handlers registered here capture the shop by reference, so it must live as long as they can
// be called. The groups share no set-up and do not depend on the order of these calls.
void installParts(DemoShop& shop)
{
    installStock(shop);
    installStoreCard(shop);
    installSuppliers(shop);
    installPartForm(shop);
    installLabelSettings(shop);
}
