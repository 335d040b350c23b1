// repairs_print: everything one repair's ticket, receipt and label need, in the caller's language
// (X-Lang "ar" gives Arabic labels and a right-to-left document, any other English).
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_print_settings.h"
#include "testing/backoffice/demo_repairs.h"
#include "testing/backoffice/demo_shop.h"

#include <QDateTime>
#include <QStringList>

namespace {

// Both languages need the same keys, because the handler picks one block by language and reads
// fixed keys from it with no fallback. Words starting with @ are placeholders: they have to match
// the names given to replaced(), or they stay in the output as typed. The "fields" keys are the
// same ones used in kSettings and kFieldOrder.
const char* const kTexts = R"json({
 "en": {
  "fields": {"logo": "Logo", "store_name": "Store", "store_phone": "Phone", "store_address": "Address",
   "title": "Title", "track": "Tracking no.", "status": "Status", "created": "Received", "due": "Due",
   "client_name": "Customer", "client_phone": "Phone", "device": "Device", "serial": "IMEI / Serial",
   "fault_type": "Fault", "extras": "Accessories", "pass": "Passcode", "pattern": "Pattern",
   "technician": "Technician", "problem": "Problem", "notes": "Notes", "total": "Total", "paid": "Paid",
   "remaining": "Remaining", "warranty": "Warranty", "qr": "QR code", "barcode": "Barcode", "footer": "Footer"},
  "doc_title": "Repair receipt", "ticket_title": "Repair ticket",
  "scan_hint": "Scan to follow your repair", "footer_default": "Thank you for choosing us.",
  "warranty": "@days days",
  "warranty_terms": "The warranty covers the replaced part only. Liquid and impact damage are not covered.",
  "wa": "Hello @name, your @device (#@track) is: @status."
 },
 "ar": {
  "fields": {"logo": "الشعار", "store_name": "المتجر", "store_phone": "الهاتف", "store_address": "العنوان",
   "title": "العنوان", "track": "رقم التتبع", "status": "الحالة", "created": "تاريخ الاستلام", "due": "موعد التسليم",
   "client_name": "العميل", "client_phone": "الهاتف", "device": "الجهاز", "serial": "IMEI / الرقم التسلسلي",
   "fault_type": "العطل", "extras": "الملحقات", "pass": "رمز القفل", "pattern": "النمط",
   "technician": "الفني", "problem": "المشكلة", "notes": "ملاحظات", "total": "الإجمالي", "paid": "المدفوع",
   "remaining": "المتبقي", "warranty": "الضمان", "qr": "رمز QR", "barcode": "الباركود", "footer": "التذييل"},
  "doc_title": "إيصال إصلاح", "ticket_title": "بطاقة الجهاز",
  "scan_hint": "امسح الرمز لمتابعة الإصلاح", "footer_default": "شكرًا لاختياركم لنا.",
  "warranty": "@days يومًا",
  "warranty_terms": "يشمل الضمان القطعة المستبدلة فقط، ولا يشمل أضرار السوائل والصدمات.",
  "wa": "مرحبًا @name، حالة جهازك @device (#@track): @status."
 }
})json";

// Fallback for a shop with no print settings of its own. "regular" names every field and switches
// pass and pattern off, so the unlock code is not enabled there by default, while "thermal"
// switches both on. "thermal" and "label" list just the fields they enable and leave the others
// out.
const char* const kSettings = R"json({
 "regular": {"width_mm": 80, "height_mm": 0, "margin_mm": 3, "font_scale": 100, "copies": 1,
  "qr_size_mm": 24, "barcode_height_mm": 10, "title_text": "", "footer_text": "",
  "fields": {"logo": true, "store_name": true, "store_phone": true, "store_address": true, "title": true,
   "track": true, "status": true, "created": true, "due": true, "client_name": true, "client_phone": true,
   "device": true, "serial": true, "fault_type": true, "extras": true, "pass": false, "pattern": false,
   "technician": true, "problem": true, "notes": true, "total": true, "paid": true, "remaining": true,
   "warranty": true, "qr": true, "barcode": true, "footer": true}},
 "thermal": {"width_mm": 58, "height_mm": 0, "margin_mm": 2, "font_scale": 100, "copies": 1,
  "qr_size_mm": 20, "barcode_height_mm": 9, "title_text": "", "footer_text": "",
  "fields": {"store_name": true, "title": true, "track": true, "client_name": true, "client_phone": true,
   "created": true, "device": true, "fault_type": true, "status": true, "pass": true, "pattern": true,
   "problem": true, "qr": true, "barcode": true}},
 "label": {"width_mm": 62, "height_mm": 40, "margin_mm": 1.5, "font_scale": 100, "copies": 1,
  "qr_size_mm": 14, "barcode_height_mm": 7, "title_text": "", "footer_text": "",
  "fields": {"store_name": true, "track": true, "client_name": true, "device": true, "barcode": true, "qr": true}}
})json";

// The order is sent as its own array because the keys of a JSON object carry no order. It holds
// the same keys as "fields" in kTexts, so a new field has to be added in both places and in both
// languages.
const char* const kFieldOrder = R"json(["logo", "store_name", "store_phone", "store_address", "title", "track",
 "status", "created", "due", "client_name", "client_phone", "device", "serial", "fault_type", "extras", "pass",
 "pattern", "technician", "problem", "notes", "total", "paid", "remaining", "warranty", "qr", "barcode", "footer"])json";

// Parses each literal once and keeps the result. The key is the pointer, not the text, so callers
// should pass the named constants above; a temporary buffer could reuse an address and get another
// text's result.
const Json& parsed(const char* text)
{
    static QHash<const char*, Json> cache;
    auto it = cache.find(text);
    if (it == cache.end())
        it = cache.insert(text, Json::parse(text));
    return *it;
}

// Works on its own copy, so the template stays intact for the next request. The pairs are applied
// in the order given, so a name that begins with another name must come before the shorter one.
QString replaced(QString text, const QList<std::pair<QString, QString>>& values)
{
    for (const auto& [name, value] : values)
        text.replace(QLatin1Char('@') + name, value);
    return text;
}

// The digits WhatsApp expects: a national number with its leading zeros swapped for the calling code.
QString waPhone(const QString& phone, const QString& callingCode)
{
    // Also used on the calling code, so "+49" and "49" give the same result.
    auto digitsOf = [](const QString& text) {
        QString digits;
        for (const QChar c : text) {
            if (c.isDigit())
                digits.append(c);
        }
        return digits;
    };
    QString digits = digitsOf(phone);
    // A leading plus means the calling code is already there: "+49 170 123" becomes "49170123".
    // Without any digits the result is empty, not a bare calling code.
    if (phone.trimmed().startsWith(QLatin1Char('+')) || digits.isEmpty())
        return digits;
    // With calling code "+49", "0170 123" loses its zero and becomes "49170123".
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return digitsOf(callingCode) + digits;
}

// A missing, null or non-object entry becomes an empty object, so callers can chain value() on the
// result, which would throw on null. A ticket without a technician thus gets an empty name.
Json objectAt(const Json& map, const char* key)
{
    return map.contains(key) && map[key].is_object() ? map[key] : Json::object();
}

// A stored time ("2024-08-18 10:12:00") as a printout shows it; other texts as they are.
std::string printedTime(const Json& value, bool withTime)
{
    const QString text = QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
    // The first 19 characters are exactly the length of the pattern, so anything after the seconds
    // is ignored: "2024-08-18 10:12:00.500" prints as "18.08.2024 10:12".
    const QDateTime at = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid())
        return text.toStdString();
    return at.toString(withTime ? QStringLiteral("dd.MM.yyyy HH:mm") : QStringLiteral("dd.MM.yyyy")).toStdString();
}

// The ticket's values under the keys of the printout's blocks.
Json printedRepair(const Json& t, const Json& texts)
{
    // The customer and technician come from the nested maps that DemoRepairs::ticket() works out,
    // so this needs that result and not the stored ticket, which holds ids.
    const Json client = objectAt(t, "client");
    QStringList extras;
    for (const Json& e : t.value("extras_list", Json::array()))
        extras << QString::fromStdString(e.is_string() ? e.get<std::string>() : e.dump());
    const int days = DemoShop::intOf(t, "warranty_days");
    Json r = Json::object();
    r["track"] = t.value("track", Json(""));
    r["status_label"] = t.value("status_label", Json(""));
    r["currency"] = t.value("currency", Json(""));
    r["created"] = printedTime(t.value("created", Json("")), true);
    r["due"] = printedTime(t.value("due_at", Json("")), true);
    r["client_name"] = client.value("name", Json(""));
    r["client_phone"] = client.value("phone", Json(""));
    r["device"] = t.value("device_title", Json(""));
    // The empty default applies only to a missing key; a value that is present keeps its JSON
    // type. plate, vin and mileage are sent too, though they have no entry in the field order.
    for (const char* key : {"serial", "fault_type", "pass", "pattern", "plate", "vin", "mileage", "problem", "notes"})
        r[key] = t.value(key, Json(""));
    r["extras"] = extras.join(QStringLiteral(", ")).toStdString();
    r["technician"] = objectAt(t, "technician").value("name", Json(""));
    // Amounts default to the number 0 instead of an empty text, so a missing one still arrives as
    // a number.
    for (const char* key : {"total", "paid", "remaining"})
        r[key] = t.value(key, Json(0));
    // With 90 days the English template "@days days" gives "90 days". With 0 or fewer days both
    // this text and the terms below are empty.
    r["warranty"] =
        days > 0 ? replaced(DemoShop::textOf(texts, "warranty"), {{QStringLiteral("days"), QString::number(days)}})
                       .toStdString()
                 : std::string();
    r["warranty_terms"] = days > 0 ? texts.value("warranty_terms", Json("")) : Json("");
    return r;
}

} // namespace

// Settings saved by the shop replace the built-in ones as a whole; nothing is merged, so a key
// missing there is not filled from kSettings.
Json demoPrintSettings(const DemoShop& shop)
{
    const Json& stored = DemoShop::objectOf(shop.data(), "print_settings");
    return stored.empty() ? parsed(kSettings) : stored;
}

// The handler keeps a reference to the shop, so the shop must outlive the registered route.
void installRepairsPrint(DemoShop& shop)
{
    shop.get(QStringLiteral("repairs_print"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        // The lookup uses the session's branch, so an id belonging to another branch answers 404
        // like an unknown one.
        const Json stored = DemoRepairs::stored(shop, s.sCode, DemoShop::intOf(r.query, "id"));
        if (stored.is_null())
            return Envelope::fail(404, QStringLiteral("not_found"));
        const Json ticket = DemoRepairs::ticket(shop, stored, r, s);

        // Only the first two letters count, in any case: "AR-eg" gives Arabic, while a missing
        // header gives English.
        const std::string lang =
            r.header("X-Lang").value_or(QByteArray()).trimmed().left(2).toLower() == "ar" ? "ar" : "en";
        const Json& texts = parsed(kTexts)[lang];
        const Json shopStore = shop.data().value("store", Json::object());
        const Json repair = printedRepair(ticket, texts);

        Json labels = Json::object();
        // The "warranty", "warranty_terms" and "wa" texts are not sent as labels, since they go
        // out already filled in or chosen for this ticket.
        for (const char* key : {"fields", "doc_title", "ticket_title", "scan_hint", "footer_default"})
            labels[key] = texts[key];

        // The message and the barcode share this value, so both show the same number.
        const QString track = DemoShop::textOf(repair, "track");
        // For customer Sam, device Tablet, number 12 and status Ready, the English text is "Hello
        // Sam, your Tablet (#12) is: Ready."
        const QString message = replaced(DemoShop::textOf(texts, "wa"),
                                         {{QStringLiteral("name"), DemoShop::textOf(repair, "client_name")},
                                          {QStringLiteral("device"), DemoShop::textOf(repair, "device")},
                                          {QStringLiteral("track"), track},
                                          {QStringLiteral("status"), DemoShop::textOf(repair, "status_label")}});
        const QString phone =
            waPhone(DemoShop::textOf(repair, "client_phone"), DemoShop::textOf(shopStore, "calling_code"));

        Json answer = Json::object();
        answer["settings"] = demoPrintSettings(shop);
        answer["repair"] = repair;
        answer["store"] = {{"name", shopStore.value("name", std::string())},
                           {"phone", shopStore.value("phone", std::string())},
                           {"address", shopStore.value("address", std::string())},
                           {"logo_url", shopStore.value("logo_url", std::string())}};
        answer["labels"] = labels;
        answer["field_order"] = parsed(kFieldOrder);
        answer["dir"] = lang == "ar" ? "rtl" : "ltr";
        // The QR code carries the tracking link from the worked-out ticket, whereas the barcode
        // carries just the tracking number.
        answer["qr"] = ticket.value("tracking_url", Json(""));
        answer["barcode"] = track.toStdString();
        answer["wa"] = {{"phone", phone.toStdString()}, {"text", message.toStdString()}};
        return Envelope::ok(answer);
    });
}
