/*
 * Builds fixed repair-ticket payloads as JSON for the print tests: layout settings, ticket data,
 * store, labels, field order and codes. One key list drives three parts of a payload, namely the
 * on/off flags, the label names and the order, so they agree on the same fields. ticket() lays the
 * caller's layout over its defaults, and arabicTicket() starts from that result and replaces the
 * direction and some of the texts.
 */
#include "tests/features/repairs/print/print_payloads.h"

namespace {

// The sequence here is the one sent as field_order.
const char* const kOrder[] = {"logo",    "store_name", "store_phone", "store_address", "title",        "track",
                              "status",  "created",    "due",         "client_name",   "client_phone", "device",
                              "serial",  "fault_type", "extras",      "pass",          "pattern",      "technician",
                              "problem", "notes",      "total",       "paid",          "remaining",    "warranty",
                              "qr",      "barcode",    "footer"};

// Replaces whole values at the top level. A layout with width_mm 58 changes the width and keeps
// the rest, but one with its own fields drops the default flags altogether, so start from
// allFieldsOn() to switch off a single field.
Json merged(Json base, const Json& over)
{
    for (auto it = over.begin(); it != over.end(); ++it)
        base[it.key()] = it.value();
    return base;
}

} // namespace

Json PrintPayloads::allFieldsOn()
{
    Json fields = Json::object();
    for (const char* key : kOrder)
        fields[key] = true;
    return fields;
}

Json PrintPayloads::ticket(const Json& layout)
{
    Json order = Json::array();
    for (const char* key : kOrder)
        order.push_back(key);
    Json names = Json::object();
    // The prefix tells a label from its key, as in L_total.
    for (const char* key : kOrder)
        names[key] = std::string("L_") + key;
    const Json regular = merged(
        {{"width_mm", 80}, {"height_mm", 0}, {"margin_mm", 3}, {"copies", 1}, {"fields", allFieldsOn()}}, layout);
    // Nothing is computed: remaining is written out as 3250 - 1000 = 2250, and R77 appears in
    // track, qr and barcode, so related values have to change together.
    return {
        {"settings", {{"regular", regular}}},
        {"repair",
         {{"track", "R77"},
          {"status_label", "In progress"},
          {"currency", "TRY"},
          {"created", "12.02.2024 10:24"},
          {"due", "15.02.2024"},
          {"client_name", "Ahmet Yilmaz"},
          {"client_phone", "0536 766 16 19"},
          {"device", "Apple iPhone 13"},
          {"serial", "356789104523871"},
          {"fault_type", "Screen"},
          {"extras", "Case"},
          {"pass", "4831"},
          {"pattern", "0,1,2"},
          {"technician", "Emre Tekin"},
          {"problem", "Screen cracked after a drop."},
          {"notes", "Original part wanted."},
          {"total", 3250},
          {"paid", 1000},
          {"remaining", 2250},
          {"warranty", "30 days"},
          {"warranty_terms", "Replaced part only."}}},
        {"store",
         {{"name", "Kestrel Phone Repair"},
          {"phone", "0216 555 01 01"},
          {"address", "Bagdat Cd. 210"},
          {"logo_url", ""}}},
        {"labels",
         {{"fields", names},
          {"doc_title", "Repair receipt"},
          {"ticket_title", "Repair ticket"},
          {"scan_hint", "Scan to follow"},
          {"footer_default", "Thank you."}}},
        {"field_order", order},
        {"dir", "ltr"},
        {"qr", "http://127.0.0.1/track/R77"},
        {"barcode", "R77"},
    };
}

Json PrintPayloads::arabicTicket(const Json& layout)
{
    Json p = ticket(layout);
    // Texts not replaced below stay as ticket() made them, such as L_paid and the device name, so
    // the page mixes both scripts.
    p["dir"] = "rtl";
    p["repair"]["status_label"] = "قيد الإصلاح";
    p["repair"]["client_name"] = "محمد العلي";
    p["repair"]["problem"] = "الشاشة مكسورة بعد سقوط.";
    p["labels"]["fields"]["status"] = "الحالة";
    p["labels"]["fields"]["client_name"] = "العميل";
    p["labels"]["fields"]["device"] = "الجهاز";
    p["labels"]["fields"]["problem"] = "المشكلة";
    p["labels"]["fields"]["total"] = "الإجمالي";
    p["labels"]["doc_title"] = "إيصال إصلاح";
    p["labels"]["footer_default"] = "شكرًا لاختياركم لنا.";
    return p;
}
