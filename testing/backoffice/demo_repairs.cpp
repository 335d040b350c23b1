// repairs_list and repairs_detail over the seeded tickets of the session's branch, and the
// repair form's lookups (devices with their PNG icons, fault types, accessories, technicians).
#include "testing/backoffice/demo_repairs.h"
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_catalogue.h"
#include "testing/backoffice/demo_paged_list.h"

#include <QDateTime>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// Turns stored tickets into the answers that clients see. Each request builds a TicketView, which
// fixes the current time, the language and the store's settings once, and then renders rows, full
// tickets and WhatsApp messages from the raw JSON. Stored times stay in the seed's own calendar:
// reading moves them forward by a number of days, and storedTime moves new ones back before they
// are saved. The DemoRepairs functions at the end give other areas the same rendering, along with
// a pointer to a stored ticket for changing it.
constexpr int kDefaultLimit = 25;
constexpr int kMaxLimit = 100;
// The tab counts and the messages by status are built from this list, and the status change
// accepts the same eight codes, so a new status has to be added in both places.
constexpr std::array<const char*, 8> kStatuses = {"pending",  "progress",     "awaiting",  "ready",
                                                  "rejected", "unrepairable", "delivered", "cancelled"};
// Used for reading and writing alike; a stored time in another form counts as unreadable.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Gives a reference to one shared empty array when the key is missing or holds something else, so
// callers can loop without checks. The key is tested first because indexing a const object with a
// missing key is undefined.
const Json& listOf(const Json& data, const char* key)
{
    static const Json empty = Json::array();
    return data.is_object() && data.contains(key) && data[key].is_array() ? data[key] : empty;
}

// The same for objects: a missing or wrongly typed section reads as an empty one.
const Json& objectOf(const Json& data, const char* key)
{
    static const Json empty = Json::object();
    return data.is_object() && data.contains(key) && data[key].is_object() ? data[key] : empty;
}

// Amounts may be stored as numbers or as text: 12.5 and "12.5" give the same value. A missing key,
// null or unreadable text counts as 0.
double numberOf(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key))
        return 0;
    const Json& v = object[key];
    if (v.is_number())
        return v.get<double>();
    return v.is_string() ? QString::fromStdString(v.get<std::string>()).toDouble() : 0;
}

// Whole amounts go out as integers, as the service sends them.
Json money(double value)
{
    // Rounds to two decimals before testing for a whole amount, so 12.346 goes out as 12.35 and
    // 12.999 as the integer 13.
    const double cents = std::round(value * 100) / 100;
    // The upper bound keeps the conversion to an integer within range; larger amounts go out as
    // floating-point numbers.
    if (cents == std::floor(cents) && std::fabs(cents) < 1e15)
        return static_cast<long long>(cents);
    return cents;
}

// The text form for messages: 12 stays "12", while 12.5 becomes "12.50". Without a currency there
// is no trailing space.
QString moneyText(double value, const QString& currency)
{
    const double cents = std::round(value * 100) / 100;
    const QString number =
        cents == std::floor(cents) ? QString::number(static_cast<long long>(cents)) : QString::number(cents, 'f', 2);
    return currency.isEmpty() ? number : number + QLatin1Char(' ') + currency;
}

// Only these two end the due date. A rejected or unrepairable ticket can still be overdue.
bool isClosed(const QString& status)
{
    return status == QLatin1String("delivered") || status == QLatin1String("cancelled");
}

// Everything one request needs to show tickets: who asks, in which language, and how far seed dates move.
class TicketView {
public:
    // Keeps references to the shop and its data, so a view must not outlive the shop. The time is
    // read once, so that the rows of one answer are judged against the same moment.
    TicketView(const DemoShop& shop, const HttpRequest& request, const DemoSession& session)
        : shop_(shop), data_(shop.data()), now_(QDateTime::currentDateTime())
    {
        // Only the date part counts. With the seed dated 2024-05-01 and today 2024-05-11 the shift
        // is 10 days, and a due date of 2024-05-03 is shown as 2024-05-13. Without a readable date
        // nothing is moved.
        const QDate asOf = QDate::fromString(DemoShop::textOf(data_, "repairs_dates_as_of").left(10), Qt::ISODate);
        shiftDays_ = asOf.isValid() ? asOf.daysTo(now_.date()) : 0;
        // A header such as "EN-us" is cut to "en", the form in which the label tables are keyed; a
        // missing header means English.
        language_ = QString::fromLatin1(request.header("X-Lang").value_or("en")).left(2).toLower();
        const Json store = objectOf(data_, "store");
        currency_ = DemoShop::textOf(store, "currency");
        // Kept as digits alone, since it is put in front of a number in a wa.me link, which takes
        // no plus sign.
        callingCode_ = DemoShop::digitsOf(DemoShop::textOf(store, "calling_code"));
        publicPage_ = DemoShop::textOf(store, "public_page");
        storeName_ = DemoShop::textOf(store, "name");
        session_ = session;
    }

    // The one place where a stored time is read and moved; display, overdue check, warranty and
    // period filter go through it and so agree on the day.
    std::optional<QDateTime> at(const Json& stored, const char* key) const
    {
        const QDateTime at = QDateTime::fromString(DemoShop::textOf(stored, key), kDateTimeFormat);
        if (!at.isValid())
            return std::nullopt;
        return at.addDays(shiftDays_);
    }

    // A stored time as the service shows it today; an empty or unreadable one stays as it is.
    Json shown(const Json& stored, const char* key) const
    {
        if (const auto moved = at(stored, key))
            return moved->toString(kDateTimeFormat).toStdString();
        return stored.contains(key) ? stored[key] : Json("");
    }

    // A ticket without a readable due date is not overdue, nor is one due at exactly this moment.
    bool overdue(const Json& stored) const
    {
        const auto due = at(stored, "due_at");
        return !isClosed(DemoShop::textOf(stored, "status")) && due && *due < now_;
    }

    // Falls back in two steps: the English table when the language has none, then the bare code
    // when the chosen table lacks it. A partly filled language table is not completed from
    // English.
    QString statusLabel(const QString& code) const
    {
        const Json& labels = objectOf(data_, "status_labels");
        const Json& own = objectOf(labels, language_.toStdString().c_str());
        const Json& table = own.empty() ? objectOf(labels, "en") : own;
        const QString label = DemoShop::textOf(table, code.toStdString().c_str());
        return label.isEmpty() ? code : label;
    }

    // The branch is compared as well as the id, so a ticket cannot show a customer of another
    // branch. An empty object stands for no match, and reading fields from it is harmless.
    Json customer(const Json& stored) const
    {
        const int id = DemoShop::intOf(stored, "c_id");
        for (const Json& c : listOf(data_, "customers")) {
            if (DemoShop::intOf(c, "c_id") == id && DemoShop::intOf(c, "s_code") == DemoShop::intOf(stored, "s_code"))
                return c;
        }
        return Json::object();
    }

    // Passes on four fields of the customer record, so that other stored fields do not reach the
    // client.
    Json client(const Json& stored) const
    {
        const Json c = customer(stored);
        if (c.empty())
            return Json::object();
        return {{"id", DemoShop::intOf(c, "c_id")},
                {"name", DemoShop::textOf(c, "c_name").toStdString()},
                {"phone", DemoShop::textOf(c, "c_phone").toStdString()},
                {"address", DemoShop::textOf(c, "c_address").toStdString()}};
    }

    // Without a matching user the answer is an empty object, so the key is still present in the
    // row.
    Json technician(const Json& stored) const
    {
        const Json u = shop_.user(DemoShop::intOf(stored, "technician_id"));
        if (!u.is_object())
            return Json::object();
        return {{"id", u.value("id", 0)}, {"name", u.value("name", std::string())}};
    }

    // Trimming covers a missing brand or model, so that a lone model has no leading space. With
    // neither, the kind of device is used.
    static QString deviceTitle(const Json& stored)
    {
        const QString title =
            (DemoShop::textOf(stored, "brand") + QLatin1Char(' ') + DemoShop::textOf(stored, "model")).trimmed();
        return title.isEmpty() ? DemoShop::textOf(stored, "device") : title;
    }

    // Empty when the store has no public page or the ticket no track code; half a link would lead
    // nowhere. The page address is stored without a trailing slash, as one is added here.
    QString trackingUrl(const Json& stored) const
    {
        const QString track = DemoShop::textOf(stored, "track");
        return publicPage_.isEmpty() || track.isEmpty() ? QString() : publicPage_ + QStringLiteral("/track/") + track;
    }

    // A quantity below 1 counts as one piece: 3 at 10 and a line of 0 at 5 add up to 35.
    static double partsCost(const Json& stored)
    {
        double sum = 0;
        for (const Json& p : listOf(stored, "parts"))
            sum += numberOf(p, "cost") * std::max(1, DemoShop::intOf(p, "qty", 1));
        return sum;
    }

    // Has three shapes the client must tell apart: an empty object for no warranty, an "end" of
    // null while it has not begun, and the full set of dates once the ticket is delivered.
    Json warranty(const Json& stored) const
    {
        const int days = DemoShop::intOf(stored, "warranty_days");
        if (days <= 0)
            return Json::object();
        const auto delivered = at(stored, "delivered_at");
        // Both tests are needed, because "delivered_at" stays on a ticket that was later moved to
        // another status.
        if (!delivered || DemoShop::textOf(stored, "status") != QLatin1String("delivered"))
            return {{"days", days}, {"end", nullptr}};
        // Delivered on 1 May at 10:00 with 30 days, it ends on 31 May at 10:00. "left" counts
        // calendar days, so on 31 May at 09:00 it is 0 while "active" is still true.
        const QDateTime end = delivered->addDays(days);
        return {{"days", days},
                {"end", end.toString(kDateTimeFormat).toStdString()},
                {"active", now_ < end},
                {"left", std::max<qint64>(0, now_.daysTo(end))}};
    }

    // A list row: what every repair list shows of a ticket.
    Json row(const Json& stored) const
    {
        const double total = numberOf(stored, "total");
        const double paid = numberOf(stored, "paid");
        const QString status = DemoShop::textOf(stored, "status");
        // An overpaid ticket shows 0 remaining; total and paid still go out as stored, so the
        // difference can be seen there.
        return {{"r_id", DemoShop::intOf(stored, "r_id")},
                {"track", DemoShop::textOf(stored, "track").toStdString()},
                {"status", status.toStdString()},
                {"status_label", statusLabel(status).toStdString()},
                {"is_overdue", overdue(stored)},
                {"client", client(stored)},
                {"device_title", deviceTitle(stored).toStdString()},
                {"problem", DemoShop::textOf(stored, "problem").toStdString()},
                {"total", money(total)},
                {"paid", money(paid)},
                {"remaining", money(std::max(0.0, total - paid))},
                {"currency", currency_.toStdString()},
                {"created", shown(stored, "created")},
                {"due_at", shown(stored, "due_at")},
                {"technician", technician(stored)}};
    }

    // Starts from the list row and adds to it, so a ticket shows the same values in the list and
    // when opened.
    Json ticket(const Json& stored) const
    {
        Json t = row(stored);
        const double total = numberOf(stored, "total");
        const double cost = numberOf(stored, "cost");
        // Passed on with their stored type, and as null when missing, so a client can tell no id
        // from an id of 0.
        for (const char* key : {"device_id", "device", "brand_id", "brand", "model_id", "model"})
            t[key] = stored.value(key, Json());
        // These go out as text whatever type they are stored with.
        for (const char* key :
             {"fault_type", "serial", "pass", "pattern", "notes", "plate", "vin", "photo_url", "approval"})
            t[key] = DemoShop::textOf(stored, key).toStdString();
        t["extras_list"] = listOf(stored, "extras_list");
        // The key is left out when there is no reading, unlike the fields above.
        if (stored.contains("mileage") && !stored["mileage"].is_null())
            t["mileage"] = stored["mileage"];
        t["approval_at"] = shown(stored, "approval_at");
        t["delivered_at"] = shown(stored, "delivered_at");
        t["warranty_days"] = DemoShop::intOf(stored, "warranty_days");
        t["warranty"] = warranty(stored);
        t["warranty_of"] = DemoShop::intOf(stored, "warranty_of");
        t["cost"] = money(cost);
        // Counted from the agreed total, not from what has been paid: 200 less a cost of 30 and
        // parts of 50 gives 120. It may be negative.
        t["profit"] = money(total - cost - partsCost(stored));
        // The same check by which the changing endpoints refuse a request, so the client can hide
        // what would be refused.
        t["can_edit"] = DemoRepairs::canEdit(shop_, stored, session_);
        t["tracking_url"] = trackingUrl(stored).toStdString();
        return t;
    }

    // The log stores codes and unmoved times; labels are looked up here, so old entries follow the
    // language of the request.
    Json statusLog(const Json& stored) const
    {
        Json log = Json::array();
        for (const Json& entry : listOf(stored, "status_log")) {
            const QString status = DemoShop::textOf(entry, "status");
            log.push_back({{"status", status.toStdString()},
                           {"status_label", statusLabel(status).toStdString()},
                           {"at", shown(entry, "at")}});
        }
        return log;
    }

    // The customer's WhatsApp number: the shop's calling code before a local number without its leading zeros.
    QString whatsappPhone(const Json& stored) const
    {
        const QString phone = DemoShop::textOf(customer(stored), "c_phone").trimmed();
        QString digits = DemoShop::digitsOf(phone);
        // A leading plus marks a number that already has its country code. Without digits the
        // result has to stay empty, or the calling code alone would pass for a phone number.
        if (phone.startsWith(QLatin1Char('+')) || digits.isEmpty())
            return digits;
        // With a calling code of 44, "0123 456" becomes "44123456"; the zero is a dialling prefix
        // that does not belong in an international number.
        while (digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        return callingCode_ + digits;
    }

    // Without a phone the link is empty, but the text is still sent, so it can be shown or copied.
    Json message(const QString& phone, const QString& text) const
    {
        const QString url = phone.isEmpty() ? QString()
                                            : QStringLiteral("https://wa.me/") + phone + QStringLiteral("?text=")
                                                  + QString::fromLatin1(QUrl::toPercentEncoding(text));
        return {{"url", url.toStdString()}, {"text", text.toStdString()}};
    }

    // Takes the text by value and fills it in place. A placeholder that is not in the table stays
    // in the message as written.
    QString filled(QString text, const Json& stored) const
    {
        const double total = numberOf(stored, "total");
        const double paid = numberOf(stored, "paid");
        const QString status = DemoShop::textOf(stored, "status");
        // The amounts use the text form with currency, and the remaining one stops at 0 as in the
        // list row.
        const std::array<std::pair<const char*, QString>, 8> values = {{
            {"{name}", DemoShop::textOf(customer(stored), "c_name")},
            {"{device}", deviceTitle(stored)},
            {"{track}", DemoShop::textOf(stored, "track")},
            {"{status}", statusLabel(status)},
            {"{total}", moneyText(total, currency_)},
            {"{remaining}", moneyText(std::max(0.0, total - paid), currency_)},
            {"{url}", trackingUrl(stored)},
            {"{store}", storeName_},
        }};
        for (const auto& [key, value] : values)
            text.replace(QLatin1String(key), value);
        return text;
    }

    Json whatsapp(const Json& stored) const
    {
        const QString phone = whatsappPhone(stored);
        const Json& texts = objectOf(data_, "wa_messages");
        Json byStatus = Json::object();
        // A message is prepared for each status, not just the current one, so the client can show
        // the text for a status before changing to it.
        for (const char* code : kStatuses)
            byStatus[code] = message(phone, filled(DemoShop::textOf(texts, code), stored));
        Json templates = Json::array();
        for (const Json& t : listOf(data_, "wa_templates")) {
            Json m = message(phone, filled(DemoShop::textOf(t, "text"), stored));
            templates.push_back(
                {{"title", DemoShop::textOf(t, "title").toStdString()}, {"text", m["text"]}, {"url", m["url"]}});
        }
        const std::string status = DemoShop::textOf(stored, "status").toStdString();
        // A ticket whose status is not among the known codes gets an empty text, with a link that
        // just opens the chat.
        const Json current = byStatus.contains(status) ? byStatus[status] : message(phone, QString());
        return {
            {"phone", phone.toStdString()}, {"current", current}, {"by_status", byStatus}, {"templates", templates}};
    }

    // Gathers what the ticket page needs in one answer; the ticket part is the one that the status
    // endpoints also build.
    Json detail(const Json& stored) const
    {
        Json parts = Json::array();
        // The quantity is raised to at least 1 as in partsCost, so the lines shown add up to the
        // "parts_cost" sent with them.
        for (const Json& p : listOf(stored, "parts"))
            parts.push_back({{"rp_id", DemoShop::intOf(p, "rp_id")},
                             {"name", DemoShop::textOf(p, "name").toStdString()},
                             {"qty", std::max(1, DemoShop::intOf(p, "qty", 1))},
                             {"cost", money(numberOf(p, "cost"))}});
        return {{"repair", ticket(stored)},
                {"parts", parts},
                {"status_log", statusLog(stored)},
                {"whatsapp", whatsapp(stored)},
                {"parts_cost", money(partsCost(stored))}};
    }

    // What a search looks through: the ticket's own texts and its customer's name and phone.
    QStringList searchTexts(const Json& stored) const
    {
        const Json c = customer(stored);
        return {DemoShop::textOf(stored, "track"),  deviceTitle(stored),           DemoShop::textOf(stored, "problem"),
                DemoShop::textOf(stored, "serial"), DemoShop::textOf(c, "c_name"), DemoShop::textOf(c, "c_phone")};
    }

    // The day after moving, since the user picks the period from the dates he sees. An invalid
    // date stands for a missing or unreadable time.
    QDate createdDay(const Json& stored) const
    {
        const auto created = at(stored, "created");
        return created ? created->date() : QDate();
    }

private:
    const DemoShop& shop_;
    const Json& data_;
    QDateTime now_;
    // Zero leaves stored times as they are; it is added whenever a time is read.
    qint64 shiftDays_ = 0;
    QString language_;
    QString currency_;
    QString callingCode_;
    QString publicPage_;
    QString storeName_;
    DemoSession session_;
};

// The default values mean no narrowing: technician 0, invalid dates and an empty status let each
// ticket pass.
struct ListFilter {
    int technician = 0;
    QDate from;
    QDate to;
    bool overdueOnly = false;
    QString status;
};

ListFilter filterOf(const Json& query)
{
    ListFilter f;
    f.technician = DemoShop::intOf(query, "technician");
    // A single-digit month or day such as 2024-5-3 is accepted. An empty or unreadable date stays
    // invalid and leaves that end of the period open instead of refusing the request.
    f.from = QDate::fromString(DemoShop::textOf(query, "from").trimmed(), QStringLiteral("yyyy-M-d"));
    f.to = QDate::fromString(DemoShop::textOf(query, "to").trimmed(), QStringLiteral("yyyy-M-d"));
    f.overdueOnly = DemoShop::intOf(query, "overdue") == 1;
    f.status = DemoShop::textOf(query, "status").trimmed();
    return f;
}

// Technician and period narrow the list and its tab counts alike, as the search does.
bool inScope(const TicketView& view, const Json& stored, const ListFilter& f)
{
    if (f.technician > 0 && DemoShop::intOf(stored, "technician_id") != f.technician)
        return false;
    const QDate day = view.createdDay(stored);
    // Both ends of the period are included. Once an end is set, a ticket without a readable
    // creation time drops out, as it cannot be placed.
    if (f.from.isValid() && (!day.isValid() || day < f.from))
        return false;
    if (f.to.isValid() && (!day.isValid() || day > f.to))
        return false;
    return true;
}

// Narrows the tickets to the branch, technician and period here and leaves search, counts, sorting
// and paging to DemoPagedList. The rows are pointers into the shop's data, so nothing is copied
// until a row is shown.
HttpResponse repairList(const DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const ListFilter f = filterOf(r.query);
    const TicketView view(shop, r, s);
    QList<const Json*> rows;
    for (const Json& stored : listOf(shop.data(), "repairs")) {
        if (DemoShop::intOf(stored, "s_code") == s.sCode && inScope(view, stored, f))
            rows.append(&stored);
    }

    // Stored times share one format, so their text order is their time order.
    const auto byKey = [](const char* key, bool ascending) {
        // Equal times are decided by the ticket number in the same direction, so the order is
        // fixed and a ticket does not jump between pages. Of tickets 7 and 9 created in the same
        // second, "newest" puts 9 first.
        return [key, ascending](const Json& a, const Json& b) {
            const QString x = DemoShop::textOf(a, key);
            const QString y = DemoShop::textOf(b, key);
            if (x != y)
                return ascending ? x < y : x > y;
            const int ia = DemoShop::intOf(a, "r_id");
            const int ib = DemoShop::intOf(b, "r_id");
            return ascending ? ia < ib : ia > ib;
        };
    };
    // The counts start at zero for the known tabs, so an empty tab is sent as 0 rather than left
    // out.
    Json counts = {{"all", 0}, {"overdue", 0}};
    for (const char* code : kStatuses)
        counts[code] = 0;
    // One ticket counts in two or three tabs: an overdue one in progress adds to "all", "overdue"
    // and "progress".
    const auto tabsOf = [&view](const Json& stored) {
        QStringList keys = {QStringLiteral("all")};
        if (view.overdue(stored))
            keys << QStringLiteral("overdue");
        return keys << DemoShop::textOf(stored, "status");
    };
    // The status or overdue tab only picks the rows; the counts stay those of every tab.
    const auto inTab = [&view, &f](const Json& stored) {
        // The overdue tab takes precedence; a status sent along with it is not applied.
        return f.overdueOnly
                   ? view.overdue(stored)
                   : (f.status.isEmpty() || f.status.toStdString() == DemoShop::textOf(stored, "status").toStdString());
    };
    // The functions handed over refer to the local view and filter, so the answer has to be made
    // within this function, as the last call does.
    return DemoPagedList(kDefaultLimit, kMaxLimit)
        .searchIn([&view](const Json& stored) { return view.searchTexts(stored); })
        // A phone number is found however its digits are grouped.
        .searchPhonesIn(
            [&view](const Json& stored) { return QStringList{DemoShop::textOf(view.customer(stored), "c_phone")}; })
        .sortBy(QStringLiteral("newest"), byKey("created", false))
        .sortBy(QStringLiteral("oldest"), byKey("created", true))
        .sortBy(QStringLiteral("due"), byKey("due_at", true))
        .tabs(counts, tabsOf, inTab)
        .show([&view](const Json& stored) { return view.row(stored); })
        .answer(r.query, rows);
}

// A ticket of another branch gives the same answer as one that does not exist, so the reply does
// not reveal it.
HttpResponse repairDetail(const DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const int id = DemoShop::intOf(r.query, "id");
    if (id <= 0)
        return Envelope::fail(422, QStringLiteral("invalid_id"));
    const Json stored = DemoRepairs::stored(shop, s.sCode, id);
    if (stored.is_null())
        return Envelope::fail(404, QStringLiteral("repair_not_found"));
    return Envelope::ok(TicketView(shop, r, s).detail(stored));
}

// What the repair form offers: the catalogue's public devices, the seed's lists, the store's
// technicians and field settings.
HttpResponse repairForm(const DemoShop& shop, const DemoSession& s)
{
    const Json& data = shop.data();
    const Json& seed = objectOf(data, "repair_form");
    const Json& store = objectOf(data, "store");
    // A store registered here has its own staff; the demo store's staff carry no s_code.
    const int demoStore = DemoShop::intOf(store, "s_code");
    // A session whose code is a known branch gets the demo store's staff, so its branches share
    // them. With a demo store of 1, branch 2 looks for staff of 1, while a registered store 50
    // looks for staff of 50.
    const int storeCode = shop.branch(s.sCode).is_null() ? s.sCode : demoStore;
    Json technicians = Json::array();
    for (const Json& u : listOf(data, "users")) {
        if (DemoShop::textOf(u, "role") != QLatin1String("technician"))
            continue;
        // A blocked account cannot be given a repair (the save refuses it): it is not offered.
        if (u.value("disabled", false) == true)
            continue;
        if (DemoShop::intOf(u, "s_code", demoStore) != storeCode)
            continue;
        technicians.push_back(
            {{"u_id", DemoShop::intOf(u, "id")}, {"u_name", DemoShop::textOf(u, "name").toStdString()}});
    }
    // The suggested due date is real time, not moved to the seed's calendar, because the form
    // works with times as they are shown. The default is one day ahead.
    const int hours = DemoShop::intOf(seed, "due_hours", 24);
    const QString due = QDateTime::currentDateTime().addSecs(qint64(hours) * 3600).toString(kDateTimeFormat);
    return Envelope::ok({{"devices", DemoCatalogue::formDevices(shop)},
                         {"fault_types", listOf(seed, "fault_types")},
                         {"accessories", listOf(seed, "accessories")},
                         {"technicians", technicians},
                         {"field_show", objectOf(data, "field_show")},
                         {"fault_presets_enabled", seed.value("fault_presets_enabled", false)},
                         {"default_due_at", due.toStdString()},
                         {"calling_code", DemoShop::textOf(store, "calling_code").toStdString()},
                         {"currency", DemoShop::textOf(store, "currency").toStdString()}});
}

} // namespace

// These endpoints only read; the ones that change tickets are installed from other areas and reach
// the data through storedRef.
void installRepairs(DemoShop& shop)
{
    shop.get(QStringLiteral("lookup_repair_form"), {},
             [&shop](const HttpRequest&, const DemoSession& s) { return repairForm(shop, s); });
    shop.get(QStringLiteral("repairs_list"), {},
             [&shop](const HttpRequest& r, const DemoSession& s) { return repairList(shop, r, s); });
    shop.get(QStringLiteral("repairs_detail"), {},
             [&shop](const HttpRequest& r, const DemoSession& s) { return repairDetail(shop, r, s); });
}

// Returns a copy, so changing it does not change the ticket. A Json null means not found, which
// callers test with is_null.
Json DemoRepairs::stored(const DemoShop& shop, int sCode, int id)
{
    for (const Json& stored : listOf(shop.data(), "repairs")) {
        if (DemoShop::intOf(stored, "r_id") == id && DemoShop::intOf(stored, "s_code") == sCode)
            return stored;
    }
    return nullptr;
}

// Builds a fresh view for the call, so a ticket just changed is shown with its new values, in the
// language of the request.
Json DemoRepairs::ticket(const DemoShop& shop, const Json& stored, const HttpRequest& request,
                         const DemoSession& session)
{
    return TicketView(shop, request, session).ticket(stored);
}

Json DemoRepairs::row(const DemoShop& shop, const Json& stored, const HttpRequest& request, const DemoSession& session)
{
    return TicketView(shop, request, session).row(stored);
}

// Takes the ticket as passed, not as saved, so a caller can prepare messages from a changed copy
// before writing it back.
Json DemoRepairs::whatsapp(const DemoShop& shop, const Json& stored, const HttpRequest& request,
                           const DemoSession& session)
{
    return TicketView(shop, request, session).whatsapp(stored);
}

// Has to follow the same rule as the TicketView constructor, or a time written with one shift
// would be shown with another and land on the wrong day.
qint64 DemoRepairs::shiftDays(const DemoShop& shop)
{
    const QDate asOf = QDate::fromString(DemoShop::textOf(shop.data(), "repairs_dates_as_of").left(10), Qt::ISODate);
    return asOf.isValid() ? asOf.daysTo(QDate::currentDate()) : 0;
}

// The reverse of reading a time: with a shift of 10 days, 2024-05-11 12:00 is stored as 2024-05-01
// 12:00 and shown as 11 May again.
QString DemoRepairs::storedTime(const DemoShop& shop, const QDateTime& shown)
{
    return shown.addDays(-shiftDays(shop)).toString(kDateTimeFormat);
}

// Gives write access to the stored ticket. The pointer is good until a ticket is added to or
// removed from the list, so it should not be kept beyond the request; null means not found in this
// branch.
Json* DemoRepairs::storedRef(DemoShop& shop, int sCode, int id)
{
    // Indexing may create a null member here, which the array check then turns into not found.
    Json& repairs = shop.data()["repairs"];
    if (!repairs.is_array())
        return nullptr;
    for (Json& stored : repairs) {
        if (DemoShop::intOf(stored, "r_id") == id && DemoShop::intOf(stored, "s_code") == sCode)
            return &stored;
    }
    return nullptr;
}

// Opens the local reader to the other areas, so that amounts stored as text are read alike
// everywhere it is used.
double DemoRepairs::amountOf(const Json& object, const char* key)
{
    return numberOf(object, key);
}

Json DemoRepairs::money(double value)
{
    // The leading colons pick the function above; without them the name would mean this method
    // itself, which would call itself without end.
    return ::money(value);
}
