// What the repair intake form asks and writes: fault presets, the customer search, a new or edited
// ticket, and the picked customer's repairs still under warranty. The catalogue it offers
// (devices, brands, models and their quick adds) is the catalogue area's (demo_catalogue.cpp);
// its quick adds to the shop's lists go through store_lists, which the form's settings keep
// (demo_form_settings.cpp).
//
// The lists live in the seed's "repair_form": "fault_types", "accessories" and "presets" ({preset_id, title, cost}).
// A ticket is refused with the code of its first faulty field, as the service does.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_catalogue.h"
#include "testing/backoffice/demo_repairs.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace {

// The text form of stored times; warrantyCheck parses "delivered_at" with it, and a value in
// another form makes that ticket drop out.
const QString kStored = QStringLiteral("yyyy-MM-dd HH:mm:ss");
constexpr int kSearchLimit = 20;
// The status codes checkTicket accepts, compared exactly and with case. A new status has to be
// added here or tickets carrying it are refused; warrantyCheck relies on "delivered".
constexpr std::array<const char*, 8> kStatuses = {"pending",  "progress",     "awaiting",  "ready",
                                                  "rejected", "unrepairable", "delivered", "cancelled"};

constexpr auto form = &DemoCatalogue::form;
constexpr auto listIn = &DemoCatalogue::listIn;
constexpr auto nextId = &DemoCatalogue::nextId;

// Seed dates are shown moved to today (see demo_repairs.h): a ticket written now is stored moved back.
constexpr auto shiftDays = &DemoRepairs::shiftDays;
constexpr auto storedTime = &DemoRepairs::storedTime;

// Takes a number or a numeric text; anything else gives 0. Text is read with a decimal point
// whatever the system's locale: "12.5" gives 12.5, while "12,5" gives 0.
double numberOf(const Json& body, const char* key)
{
    if (!body.contains(key))
        return 0;
    const Json& v = body[key];
    if (v.is_number())
        return v.get<double>();
    return v.is_string() ? QString::fromStdString(v.get<std::string>()).toDouble() : 0;
}

// Returns the id of the customer to put on the ticket, either one found by phone or a newly filed
// one. A customer found this way keeps the stored name and address; the typed ones are not written
// over them.
int addCustomer(DemoShop& shop, const DemoSession& s, const Json& fields)
{
    Json& customers = listIn(shop.data(), "customers");
    // A phone already on file is the same customer.
    const QString digits = DemoShop::digitsOf(DemoShop::textOf(fields, "c_phone"));
    for (const Json& c : customers) {
        // Phones are compared by their digits, so spacing and separators do not matter, and within
        // the branch only. A phone without digits matches nobody; otherwise it would be taken for
        // the first customer whose phone has none either.
        if (DemoShop::intOf(c, "s_code") == s.sCode && !digits.isEmpty()
            && DemoShop::digitsOf(DemoShop::textOf(c, "c_phone")) == digits)
            return DemoShop::intOf(c, "c_id");
    }
    const int id = nextId(customers, "c_id", 1000);
    Json c = {{"c_id", id}, {"s_code", s.sCode}};
    c.update(fields);
    c["repairs_count"] = 0;
    c["last_visit"] = QDate::currentDate().toString(Qt::ISODate).toStdString();
    c["remaining"] = 0;
    customers.push_back(c);
    return id;
}

// The ticket's checks in the service's order; the fields it stores on success.
std::optional<HttpResponse> checkTicket(DemoShop& shop, const HttpRequest& r, const DemoSession& s, Json& ticket)
{
    // The first failing check returns its answer, so the order of the blocks decides which error
    // the form sees. Callers pass an empty ticket and merge it into the stored data once no
    // refusal came back.
    const Json& b = r.body;
    Json& data = shop.data();
    const int clientId = DemoShop::intOf(b, "client");
    Json newClient;
    // Either field being present means a new customer, even if a client id was sent too, and then
    // both must be filled in.
    if (b.contains("client_name") || b.contains("client_phone")) {
        if (DemoShop::textOf(b, "client_name").trimmed().isEmpty()
            || DemoShop::textOf(b, "client_phone").trimmed().isEmpty())
            return Envelope::fail(422, QStringLiteral("client_required"));
        newClient = {{"c_name", DemoShop::textOf(b, "client_name").trimmed().toStdString()},
                     {"c_phone", DemoShop::textOf(b, "client_phone").trimmed().toStdString()},
                     {"c_address", DemoShop::textOf(b, "client_address").trimmed().toStdString()}};
    } else if (clientId <= 0) {
        // An "id" in the body marks an edit, which may leave the client out: c_id is then not set,
        // and the merge in repairEdit keeps the stored one. A new ticket must have a client.
        if (!b.contains("id"))
            return Envelope::fail(422, QStringLiteral("client_required"));
    } else {
        const auto& customers = DemoShop::listOf(data, "customers");
        // The customer has to belong to the caller's branch; one from another branch is reported
        // as not found.
        const bool known = std::any_of(customers.begin(), customers.end(), [&](const Json& c) {
            return DemoShop::intOf(c, "c_id") == clientId && DemoShop::intOf(c, "s_code") == s.sCode;
        });
        if (!known)
            return Envelope::fail(404, QStringLiteral("client_not_found"));
        ticket["c_id"] = clientId;
    }

    const int deviceId = DemoShop::intOf(b, "device");
    const int brandId = DemoShop::intOf(b, "brand");
    if (deviceId <= 0 || brandId <= 0)
        return Envelope::fail(422, QStringLiteral("device_and_brand_required"));
    const Json* device = DemoCatalogue::device(shop, deviceId);
    if (!device)
        return Envelope::fail(404, QStringLiteral("device_not_found"));
    const Json* brand = DemoCatalogue::brand(shop, brandId);
    // The brand must exist and also be offered for the chosen device, with one error code for
    // both.
    if (!brand || !DemoCatalogue::brandOfDevice(*brand, deviceId))
        return Envelope::fail(404, QStringLiteral("brand_not_found"));
    const int modelId = DemoShop::intOf(b, "model");
    // The model is optional: without a positive id the pointer stays null and the ticket is stored
    // without a model. A given model must exist and belong to the chosen brand.
    const Json* model = modelId > 0 ? DemoCatalogue::model(shop, modelId) : nullptr;
    if (modelId > 0 && (!model || DemoShop::intOf(*model, "brand") != brandId))
        return Envelope::fail(404, QStringLiteral("model_not_found"));

    const int technicianId = DemoShop::intOf(b, "technician");
    // The technician is optional as well. A positive id must be a user with the technician role
    // who is not disabled.
    if (technicianId > 0) {
        const Json u = shop.user(technicianId);
        if (!u.is_object() || DemoShop::textOf(u, "role") != QLatin1String("technician")
            || u.value("disabled", false) == true)
            return Envelope::fail(404, QStringLiteral("technician_not_found"));
    }
    // The form sends the due time without seconds, unlike the stored form, so it is parsed with
    // its own pattern. An empty or unparsable text gives an invalid date and is refused below.
    const QDateTime due =
        QDateTime::fromString(DemoShop::textOf(b, "due_at").trimmed(), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!due.isValid())
        return Envelope::fail(422, QStringLiteral("due_at_required"));
    const std::string status = DemoShop::textOf(b, "status").toStdString();
    if (std::none_of(kStatuses.begin(), kStatuses.end(), [&](const char* c) { return status == c; }))
        return Envelope::fail(422, QStringLiteral("invalid_status"));

    // Past this point nothing is refused any more, so the remaining lines just convert and copy.
    // Names are stored next to the ids, so a ticket can be shown without looking them up in the
    // catalogue.
    ticket["device_id"] = deviceId;
    ticket["device"] = DemoShop::textOf(*device, "d_name").toStdString();
    ticket["brand_id"] = brandId;
    ticket["brand"] = DemoShop::textOf(*brand, "b_name").toStdString();
    // Written as null, with an empty name, when no model was chosen. On an edit this clears the
    // old model, which leaving the keys out would not.
    ticket["model_id"] = model ? Json(modelId) : Json();
    ticket["model"] = model ? DemoShop::textOf(*model, "m_name").toStdString() : std::string();
    // All these keys are written each time, so an edit overwrites every one of them and the form
    // has to send the texts it wants kept.
    for (const char* key : {"problem", "fault_type", "serial", "pass", "pattern", "notes", "plate", "vin"})
        ticket[key] = DemoShop::textOf(b, key).trimmed().toStdString();
    Json extras = Json::array();
    // Entries that are not text are kept as their JSON text, so the stored list holds strings
    // only: the number 5 becomes "5".
    for (const Json& e : DemoShop::listOf(b, "extras"))
        extras.push_back(e.is_string() ? e : Json(e.dump()));
    ticket["extras_list"] = extras;
    bool mileageOk = false;
    const double mileage = DemoShop::textOf(b, "mileage").trimmed().toDouble(&mileageOk);
    // An empty or non-numeric mileage is stored as null, which keeps an unknown reading apart from
    // a real 0.
    ticket["mileage"] = mileageOk ? Json(mileage) : Json();
    ticket["status"] = status;
    ticket["technician_id"] = technicianId;
    ticket["total"] = numberOf(b, "total");
    ticket["paid"] = numberOf(b, "paid");
    ticket["cost"] = numberOf(b, "cost");
    ticket["pay_method"] = DemoShop::textOf(b, "pay_method").toStdString();
    ticket["due_at"] = storedTime(shop, due).toStdString();
    // Held between 0 and 3650 days: -5 becomes 0 and 5000 becomes 3650.
    ticket["warranty_days"] = std::clamp(DemoShop::intOf(b, "warranty_days"), 0, 3650);
    ticket["warranty_of"] = DemoShop::intOf(b, "warranty_of");
    // A new customer is filed only with a ticket that goes through.
    if (newClient.is_object())
        ticket["c_id"] = addCustomer(shop, s, newClient);
    return std::nullopt;
}

// The number after every tracking number of the shop's tickets, so a new one repeats none.
int nextTrack(const Json& repairs)
{
    // The floor for numbering: a shop without tickets starts at 24001, and lower numbers on file
    // do not pull it down.
    int last = 24000;
    static const QRegularExpression digits(QStringLiteral("(\\d+)$"));
    for (const Json& t : repairs) {
        // Takes the digits at the end of the text, so the prefix does not matter: "KD-24017"
        // counts as 24017 and leads to 24018. Tickets of every branch are included, and a track
        // without final digits is skipped.
        const QRegularExpressionMatch m = digits.match(DemoShop::textOf(t, "track"));
        if (m.hasMatch())
            last = std::max(last, m.captured(1).toInt());
    }
    return last + 1;
}

HttpResponse repairAdd(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    Json ticket = Json::object();
    // Runs before an id or tracking number is worked out, so a refused ticket leaves the list of
    // repairs as it was.
    if (auto refused = checkTicket(shop, r, s, ticket))
        return *refused;
    Json& repairs = listIn(shop.data(), "repairs");
    const int id = nextId(repairs, "r_id", 5000);
    const QString track = QStringLiteral("KD-%1").arg(nextTrack(repairs));
    // Taken once, so the creation time and the first entry of the status log are identical.
    const std::string now = storedTime(shop, QDateTime::currentDateTime()).toStdString();
    Json stored = {{"r_id", id}, {"s_code", s.sCode}, {"track", track.toStdString()}};
    // The ticket's fields hold none of the three keys above, so the merge cannot replace the id,
    // branch or tracking number.
    stored.update(ticket);
    stored["created"] = now;
    stored["delivered_at"] = "";
    stored["approval"] = "";
    stored["approval_at"] = "";
    stored["photo_url"] = "";
    // The log opens with the initial status; repairEdit appends to it when the status changes.
    stored["status_log"] = Json::array({{{"status", stored["status"]}, {"at", now}}});
    stored["parts"] = Json::array();
    repairs.push_back(stored);
    return Envelope::ok({{"r_id", id}, {"track", track.toStdString()}});
}

HttpResponse repairEdit(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const int id = DemoShop::intOf(r.body, "id");
    // Points into the stored array, so no repair may be added or removed before the update below.
    // checkTicket keeps to this: the most it adds is a customer.
    Json* stored = nullptr;
    for (Json& t : listIn(shop.data(), "repairs")) {
        if (DemoShop::intOf(t, "r_id") == id && DemoShop::intOf(t, "s_code") == s.sCode)
            stored = &t;
    }
    if (!stored)
        return Envelope::fail(404, QStringLiteral("repair_not_found"));
    // Judged on the stored ticket, before the request is merged, so a technician_id in the request
    // has no say in who may edit.
    if (!DemoRepairs::canEdit(shop, *stored, s))
        return Envelope::fail(403, QStringLiteral("forbidden"));
    Json ticket = Json::object();
    if (auto refused = checkTicket(shop, r, s, ticket))
        return *refused;
    // An edit without a client keeps the ticket's; without warranty days its warranty.
    if (!r.body.contains("warranty_days"))
        ticket.erase("warranty_days");
    // checkTicket writes a value for this key whether or not it was sent, so it must be taken out
    // again before the merge, or the stored link would be reset.
    if (!r.body.contains("warranty_of"))
        ticket.erase("warranty_of");
    // Must be compared before the update, after which both sides would be equal. Saving a
    // "pending" ticket as "pending" adds no log entry; saving it as "ready" adds one.
    const bool statusChanged = DemoShop::textOf(*stored, "status") != DemoShop::textOf(ticket, "status");
    // Overwrites the keys the ticket holds and leaves others, such as the tracking number,
    // creation time and parts, in place.
    stored->update(ticket);
    if (statusChanged)
        listIn(*stored, "status_log")
            .push_back(
                {{"status", ticket["status"]}, {"at", storedTime(shop, QDateTime::currentDateTime()).toStdString()}});
    return Envelope::ok({{"id", id}});
}

// Lists the customer's delivered repairs in this branch whose warranty is still running. Without a
// valid client id the list is empty rather than an error.
HttpResponse warrantyCheck(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const int clientId = DemoShop::intOf(r.query, "client");
    const qint64 shift = shiftDays(shop);
    const QDateTime now = QDateTime::currentDateTime();
    Json items = Json::array();
    for (const Json& t : DemoShop::listOf(shop.data(), "repairs")) {
        if (DemoShop::intOf(t, "s_code") != s.sCode || DemoShop::intOf(t, "c_id") != clientId || clientId <= 0)
            continue;
        const int days = DemoShop::intOf(t, "warranty_days");
        const QDateTime delivered = QDateTime::fromString(DemoShop::textOf(t, "delivered_at"), kStored);
        // A warranty needs a length, a readable delivery date and the status "delivered"; a ticket
        // since moved to another status is left out.
        if (days <= 0 || !delivered.isValid() || DemoShop::textOf(t, "status") != QLatin1String("delivered"))
            continue;
        // The stored date is moved by the same shift as shown dates, then by the warranty:
        // delivered on 1 March with a shift of 10 and 30 warranty days, it ends on 10 April at the
        // hour of delivery.
        const QDateTime end = delivered.addDays(shift + days);
        if (end < now)
            continue;
        const QString title =
            (DemoShop::textOf(t, "brand") + QLatin1Char(' ') + DemoShop::textOf(t, "model")).trimmed();
        // The device shows as brand and model, and falls back to the device name when both are
        // blank.
        items.push_back({{"id", DemoShop::intOf(t, "r_id")},
                         {"track", DemoShop::textOf(t, "track").toStdString()},
                         {"device", (title.isEmpty() ? DemoShop::textOf(t, "device") : title).toStdString()},
                         {"problem", DemoShop::textOf(t, "problem").toStdString()},
                         {"end_txt", end.date().toString(QStringLiteral("dd.MM.yyyy")).toStdString()}});
    }
    return Envelope::ok({{"items", items}});
}

// Finds customers of the branch by part of the name or phone. An empty query returns nothing,
// unlike the fault presets, which are then listed in full.
HttpResponse customerSearch(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const QString q = DemoShop::textOf(r.query, "q").trimmed();
    const QString digits = DemoShop::digitsOf(q);
    Json data = Json::array();
    if (q.isEmpty())
        return Envelope::ok({{"data", data}});
    for (const Json& c : DemoShop::listOf(shop.data(), "customers")) {
        if (DemoShop::intOf(c, "s_code") != s.sCode)
            continue;
        const bool byText = DemoShop::textOf(c, "c_name").contains(q, Qt::CaseInsensitive)
                            || DemoShop::textOf(c, "c_phone").contains(q, Qt::CaseInsensitive);
        // Digits are compared separately so a phone is found however it is spaced. At least three
        // are needed: the lone 5 in "Anna 5" would otherwise match nearly every phone.
        const bool byDigits = digits.size() >= 3 && DemoShop::digitsOf(DemoShop::textOf(c, "c_phone")).contains(digits);
        if (!byText && !byDigits)
            continue;
        data.push_back({{"c_id", DemoShop::intOf(c, "c_id")},
                        {"c_name", DemoShop::textOf(c, "c_name").toStdString()},
                        {"c_phone", DemoShop::textOf(c, "c_phone").toStdString()},
                        {"c_address", DemoShop::textOf(c, "c_address").toStdString()}});
        // Stops at 20 matches in stored order, without ranking, so a longer query is the way to
        // reach later ones.
        if (data.size() >= kSearchLimit)
            break;
    }
    return Envelope::ok({{"data", data}});
}

} // namespace

// The handlers hold the shop by reference, so it must outlive them.
void installRepairForm(DemoShop& shop)
{
    shop.get(QStringLiteral("lookup_fault_presets"), {}, [&shop](const HttpRequest& r, const DemoSession&) {
        const QString q = DemoShop::textOf(r.query, "q").trimmed();
        // The presets carry no currency of their own, so the store's is read once and put on each
        // row.
        const std::string currency =
            DemoShop::textOf(DemoShop::objectOf(shop.data(), "store"), "currency").toStdString();
        Json data = Json::array();
        for (const Json& p : DemoShop::listOf(form(shop), "presets")) {
            if (q.isEmpty() || DemoShop::textOf(p, "title").contains(q, Qt::CaseInsensitive))
                data.push_back({{"title", DemoShop::textOf(p, "title").toStdString()},
                                {"cost", DemoShop::textOf(p, "cost").toStdString()},
                                {"currency", currency}});
        }
        return Envelope::ok({{"data", data}});
    });
    shop.get(QStringLiteral("customers_search"), {},
             [&shop](const HttpRequest& r, const DemoSession& s) { return customerSearch(shop, r, s); });
    shop.post(QStringLiteral("repairs_add"), QStringLiteral("repairs_add"),
              [&shop](const HttpRequest& r, const DemoSession& s) { return repairAdd(shop, r, s); });
    shop.post(QStringLiteral("repairs_edit"), QStringLiteral("repairs_edit"),
              [&shop](const HttpRequest& r, const DemoSession& s) { return repairEdit(shop, r, s); });
    shop.get(QStringLiteral("repairs_warranty_check"), {},
             [&shop](const HttpRequest& r, const DemoSession& s) { return warrantyCheck(shop, r, s); });
}
