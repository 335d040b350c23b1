// Invoices, which the service works out from the shop's repairs and from its sold trading devices
// (the seed's "trading"): invoices_search finds them by the customer's name or the tracking number,
// invoices_get gives one in full, and invoices_action voids (a repair is cancelled, a sale undone
// and the device back in stock) or deletes what is behind it, for those who may manage invoices.
// The shop's site serves the logo the invoices name, and an HTML page, besides.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_repairs.h"
#include "testing/backoffice/demo_shop.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>

namespace {

// Year first and fixed width, so two such texts compared as plain strings fall in time order; the
// sort in search leans on that for sold_at.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Applied after sorting, so the rows that are dropped are the oldest matches.
constexpr int kMostRows = 50;

QString typeOf(const Json& object)
{
    return DemoShop::textOf(object, "type");
}

// A trading device has an invoice only while this holds. Once a sale is voided its status is
// "available", and the device's id is then answered with not_found.
bool isSold(const Json& device)
{
    return DemoShop::textOf(device, "status") == QLatin1String("sold");
}

// One request's view of the invoices: who asks, in which branch and language, and how far the
// seed's dates move to look current.
class InvoiceView {
public:
    // Works out once what the answers share: the date shift, currency, calling code, language and
    // the right to manage.
    InvoiceView(const DemoShop& shop, const HttpRequest& request, const DemoSession& session)
        : shop_(shop), request_(request), session_(session)
    {
        const Json& data = shop.data();
        // The first ten characters are the date part: "2024-03-01 09:30:00" is read as 2024-03-01.
        const QDate asOf = QDate::fromString(DemoShop::textOf(data, "repairs_dates_as_of").left(10), Qt::ISODate);
        // With a seed dated 1 March and today 11 March the shift is 10 days. A missing or
        // unreadable date gives 0, which leaves the stored dates as they are.
        shiftDays_ = asOf.isValid() ? asOf.daysTo(QDate::currentDate()) : 0;
        const Json& store = DemoShop::objectOf(data, "store");
        currency_ = DemoShop::textOf(store, "currency");
        callingCode_ = DemoShop::digitsOf(DemoShop::textOf(store, "calling_code"));
        // Cut to two lower-case letters, so "AR-eg" counts as "ar". A request without the header
        // is taken as "en".
        language_ = QString::fromLatin1(request.header("X-Lang").value_or("en")).left(2).toLower();
        const Json profile = shop.authAnswer(session);
        canManage_ = DemoShop::textOf(DemoShop::objectOf(profile, "user"), "role") == QLatin1String("admin");
    }

    bool canManage() const { return canManage_; }

    // A sold device of the branch; null when there is none.
    Json sale(int id) const
    {
        for (const Json& d : DemoShop::listOf(shop_.data(), "trading")) {
            // The branch is compared as well as the id, so a device sold in another branch is not
            // found from this one.
            if (DemoShop::intOf(d, "i_id") == id && DemoShop::intOf(d, "s_code") == session_.sCode && isSold(d))
                return d;
        }
        return nullptr;
    }

    // Amounts, client and texts come from the ticket that DemoRepairs builds for this request,
    // while the voided flag is read from the stored record, where act writes the status.
    Json repairInvoice(const Json& stored) const
    {
        const Json t = DemoRepairs::ticket(shop_, stored, request_, session_);
        const Json client = DemoShop::objectOf(t, "client");
        const QString track = DemoShop::textOf(t, "track");
        // Derived, not stored: a track of "R1024" gives "INV-R1024".
        const QString number = QStringLiteral("INV-") + track;
        Json invoice = Json::object();
        invoice["invoice_no"] = number.toStdString();
        const QString delivered = DemoShop::textOf(t, "delivered_at");
        // A repair not yet delivered has no delivery date, so its invoice carries the day it was
        // created.
        invoice["date"] = delivered.isEmpty() ? t.value("created", Json("")) : Json(delivered.toStdString());
        invoice["currency"] = currency_.toStdString();
        invoice["total"] = t.value("total", Json(0));
        invoice["paid"] = t.value("paid", Json(0));
        invoice["due"] = t.value("remaining", Json(0));
        invoice["voided"] = DemoShop::textOf(stored, "status") == QLatin1String("cancelled");
        invoice["can_manage"] = canManage_;
        invoice["tracking"] = track.toStdString();
        invoice["store"] = store({});
        Json bill = Json::object();
        // Without a client name bill_to stays an empty object, and the phone is left out with it.
        if (client.contains("name"))
            bill = {{"name", client["name"]}, {"phone", client.value("phone", Json(""))}};
        invoice["bill_to"] = bill;
        const QString device = DemoShop::textOf(t, "device_title");
        const QString problem = DemoShop::textOf(t, "problem");
        // An invoice has a single line. Its description is the device, followed by the problem if
        // there is one, and its amount is the whole total.
        invoice["line"] = {
            {"description",
             (problem.isEmpty() ? device : device + QStringLiteral(" — ") + problem).toStdString()},
            {"notes", DemoShop::textOf(t, "notes").toStdString()},
            {"amount", t.value("total", Json(0))}};
        const QString phone = DemoShop::textOf(DemoRepairs::whatsapp(shop_, stored, request_, session_), "phone");
        // Has to come after the total and the store are set, because the message text reads both
        // back from the invoice.
        invoice["wa"] = whatsapp(phone, DemoShop::textOf(client, "name"), number, invoice);
        return invoice;
    }

    // Expects a device that sale() returned; whether it is sold is not checked again here.
    Json saleInvoice(const Json& device) const
    {
        const int id = DemoShop::intOf(device, "i_id");
        const Json buyer = DemoShop::objectOf(device, "buyer");
        const double total = DemoRepairs::amountOf(device, "sell_price");
        Json invoice = Json::object();
        // A device sold before the shop numbered its invoices has no number.
        const QString number = device.contains("invoice_no") && device["invoice_no"].is_null()
                                   ? QString()
                                   : QStringLiteral("INV-S-") + QString::number(id);
        // Only an explicit null in invoice_no means no number, and the answer then lacks the key.
        // A device without that key still gets one from its id: i_id 7 becomes "INV-S-7".
        if (!number.isEmpty())
            invoice["invoice_no"] = number.toStdString();
        invoice["date"] = shown(device, "sold_at");
        invoice["currency"] = currency_.toStdString();
        invoice["total"] = DemoRepairs::money(total);
        // Sales taken without recording the payment have no paid amount, and so no amount due.
        if (device.contains("paid") && !device["paid"].is_null()) {
            const double paid = DemoRepairs::amountOf(device, "paid");
            invoice["paid"] = DemoRepairs::money(paid);
            // Never below zero: a total of 500 with 200 paid leaves 300 due, with 520 paid it
            // leaves 0.
            invoice["due"] = DemoRepairs::money(std::max(0.0, total - paid));
        }
        // Fixed, since voiding a sale takes the device out of the sold ones and no invoice is left
        // to show as voided.
        invoice["voided"] = false;
        invoice["can_manage"] = canManage_;
        invoice["tracking"] = DemoShop::textOf(device, "code").toStdString();
        invoice["store"] = store(DemoShop::textOf(device, "store_name"));
        invoice["bill_to"] = {{"name", DemoShop::textOf(buyer, "name").toStdString()},
                              {"phone", DemoShop::textOf(buyer, "phone").toStdString()}};
        const QString imei = DemoShop::textOf(device, "imei");
        invoice["line"] = {{"description", deviceTitle(device).toStdString()},
                           {"notes", imei.isEmpty() ? std::string() : ("IMEI " + imei).toStdString()},
                           {"amount", DemoRepairs::money(total)}};
        // The buyer's phone is stored as typed, so it is put into WhatsApp's form here; repairs
        // get theirs from DemoRepairs. An unnumbered sale passes an empty number, which blanks
        // @number in the text.
        invoice["wa"] = whatsapp(waPhone(DemoShop::textOf(buyer, "phone")), DemoShop::textOf(buyer, "name"), number,
                                 invoice);
        return invoice;
    }

    // The search's rows, newest first: the branch's repairs, or its sold devices.
    Json search(const QString& type, const QString& q) const
    {
        // Keeps the sort date beside the row, which has no date of its own.
        struct Found {
            QString at;
            Json row;
        };
        QList<Found> found;
        // An empty query matches everything; otherwise it may appear anywhere in the name or the
        // tracking number, in either case.
        const auto matches = [&q](const QString& name, const QString& track) {
            return q.isEmpty() || name.contains(q, Qt::CaseInsensitive) || track.contains(q, Qt::CaseInsensitive);
        };
        if (type == QLatin1String("sale")) {
            for (const Json& d : DemoShop::listOf(shop_.data(), "trading")) {
                if (DemoShop::intOf(d, "s_code") != session_.sCode || !isSold(d))
                    continue;
                const QString name = DemoShop::textOf(DemoShop::objectOf(d, "buyer"), "name");
                const QString code = DemoShop::textOf(d, "code");
                if (!matches(name, code))
                    continue;
                found.append({DemoShop::textOf(d, "sold_at"),
                              row(DemoShop::intOf(d, "i_id"), name, code,
                                  DemoRepairs::money(DemoRepairs::amountOf(d, "sell_price")))});
            }
        } else {
            // The status is not looked at, so a cancelled repair stays in the list, whereas a
            // voided sale drops out of the other one.
            for (const Json& stored : DemoShop::listOf(shop_.data(), "repairs")) {
                if (DemoShop::intOf(stored, "s_code") != session_.sCode)
                    continue;
                // Needed before matching, because the client's name and the track are taken from
                // the ticket and not from the stored record.
                const Json t = DemoRepairs::ticket(shop_, stored, request_, session_);
                const QString name = DemoShop::textOf(DemoShop::objectOf(t, "client"), "name");
                const QString track = DemoShop::textOf(t, "track");
                if (!matches(name, track))
                    continue;
                // Sorted by creation, even where the invoice itself shows the delivery date.
                found.append({DemoShop::textOf(stored, "created"),
                              row(DemoShop::intOf(stored, "r_id"), name, track, t.value("total", Json(0)))});
            }
        }
        // Compares the unshifted dates, which order the same as shifted ones because the shift is
        // equal for all. Rows without a date go last, and equal dates keep their stored order.
        std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.at > b.at; });
        Json rows = Json::array();
        for (const Found& f : found) {
            if (rows.size() >= std::size_t(kMostRows))
                break;
            rows.push_back(f.row);
        }
        return rows;
    }

private:
    Json row(int id, const QString& name, const QString& track, const Json& total) const
    {
        // For example "Dana · R1024", or just "R1024" when the name is empty.
        const QString label = name.isEmpty() ? track : name + QStringLiteral(" · ") + track;
        return {{"id", id}, {"label", label.toStdString()}, {"total", total}, {"currency", currency_.toStdString()}};
    }

    // The branch's block, under the name the invoice was issued in when it has one of its own.
    Json store(const QString& name) const
    {
        const Json branch = shop_.branch(session_.sCode);
        const Json& shopStore = DemoShop::objectOf(shop_.data(), "store");
        // The shop's own block stands in when the branch is not an object. The logo below belongs
        // to the shop either way.
        const Json& from = branch.is_object() ? branch : shopStore;
        return {{"name", (name.isEmpty() ? DemoShop::textOf(from, "name") : name).toStdString()},
                {"phone", DemoShop::textOf(from, "phone").toStdString()},
                {"address", DemoShop::textOf(from, "address").toStdString()},
                {"logo", DemoShop::textOf(DemoShop::objectOf(shop_.data(), "invoices"), "logo").toStdString()}};
    }

    // Fills the seed's message template. The invoice must already hold its store and total.
    Json whatsapp(const QString& phone, const QString& name, const QString& number, const Json& invoice) const
    {
        const Json& texts = DemoShop::objectOf(DemoShop::objectOf(shop_.data(), "invoices"), "wa_text");
        // Arabic is the one language picked by name; any other gets the English text.
        QString text = DemoShop::textOf(texts, language_ == QLatin1String("ar") ? "ar" : "en");
        const QString total = DemoShop::textOf(invoice, "total") + QLatin1Char(' ') + currency_;
        text.replace(QStringLiteral("@name"), name)
            .replace(QStringLiteral("@number"), number)
            .replace(QStringLiteral("@store"), DemoShop::textOf(DemoShop::objectOf(invoice, "store"), "name"))
            .replace(QStringLiteral("@total"), total);
        return {{"phone", phone.toStdString()}, {"text", text.toStdString()}};
    }

    // The digits WhatsApp expects: a national number with its leading zeros swapped for the calling code.
    QString waPhone(const QString& phone) const
    {
        QString digits = DemoShop::digitsOf(phone);
        // The plus sign is looked for in the original text, as the digits no longer have it. Empty
        // input returns here too, or the result would be a bare calling code.
        if (phone.trimmed().startsWith(QLatin1Char('+')) || digits.isEmpty())
            return digits;
        // With calling code 20, "0100 200" loses its zero and becomes "20100200", the same as "+20
        // 100 200" gives.
        while (digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        return callingCode_ + digits;
    }

    // Moves a stored date by the shift and keeps its time of day; a missing or malformed one
    // becomes an empty text.
    Json shown(const Json& stored, const char* key) const
    {
        const QDateTime at = QDateTime::fromString(DemoShop::textOf(stored, key), kDateTimeFormat);
        return at.isValid() ? Json(at.addDays(shiftDays_).toString(kDateTimeFormat).toStdString()) : Json("");
    }

    static QString deviceTitle(const Json& device)
    {
        // simplified() closes the gaps that empty parts leave: "Acme", no model and "128GB" give
        // "Acme 128GB".
        return (DemoShop::textOf(device, "brand") + QLatin1Char(' ') + DemoShop::textOf(device, "model")
                + QLatin1Char(' ') + DemoShop::textOf(device, "storage"))
            .simplified();
    }

    // The shop and the request are held by reference, so a view must not outlive the call it is
    // made in.
    const DemoShop& shop_;
    const HttpRequest& request_;
    DemoSession session_;
    qint64 shiftDays_ = 0;
    QString currency_;
    QString callingCode_;
    QString language_;
    bool canManage_ = false;
};

HttpResponse badType()
{
    return Envelope::fail(422, QStringLiteral("invalid_type"));
}

HttpResponse search(const DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const QString type = typeOf(r.query);
    // InvoiceView::search treats whatever is not "sale" as a repair, so other types have to be
    // turned away here.
    if (type != QLatin1String("repair") && type != QLatin1String("sale"))
        return badType();
    return Envelope::ok({{"data", InvoiceView(shop, r, s).search(type, DemoShop::textOf(r.query, "q").trimmed())}});
}

// The id is read from sale_id or repair_id depending on the type, unlike act, which takes "id" for
// both.
HttpResponse get(const DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const InvoiceView view(shop, r, s);
    const QString type = typeOf(r.query);
    if (type == QLatin1String("sale")) {
        const Json device = view.sale(DemoShop::intOf(r.query, "sale_id"));
        return device.is_null() ? Envelope::fail(404, QStringLiteral("not_found"))
                                : Envelope::ok(view.saleInvoice(device));
    }
    if (type != QLatin1String("repair"))
        return badType();
    const Json stored = DemoRepairs::stored(shop, s.sCode, DemoShop::intOf(r.query, "repair_id"));
    return stored.is_null() ? Envelope::fail(404, QStringLiteral("not_found"))
                            : Envelope::ok(view.repairInvoice(stored));
}

// Checks run from the form of the request to the record and then the right, and nothing is changed
// until all have passed.
HttpResponse act(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const QString type = typeOf(r.body);
    const QString what = DemoShop::textOf(r.body, "act");
    const int id = DemoShop::intOf(r.body, "id");
    if (type != QLatin1String("repair") && type != QLatin1String("sale"))
        return badType();
    if (what != QLatin1String("void") && what != QLatin1String("delete"))
        return Envelope::fail(422, QStringLiteral("invalid_action"));
    const InvoiceView view(shop, r, s);
    // An unknown id answers 404 even to someone who may not manage invoices. The void branch also
    // relies on this lookup when it uses storedRef's pointer without testing it.
    if (type == QLatin1String("sale") ? view.sale(id).is_null() : DemoRepairs::stored(shop, s.sCode, id).is_null())
        return Envelope::fail(404, QStringLiteral("not_found"));
    if (!view.canManage())
        return Envelope::fail(403, QStringLiteral("forbidden"));

    if (type == QLatin1String("repair")) {
        if (what == QLatin1String("delete")) {
            Json& repairs = shop.data()["repairs"];
            for (auto it = repairs.begin(); it != repairs.end(); ++it) {
                if (DemoShop::intOf(*it, "r_id") == id && DemoShop::intOf(*it, "s_code") == s.sCode) {
                    // Erasing invalidates the iterator, so the loop must end here.
                    repairs.erase(it);
                    break;
                }
            }
            return Envelope::ok({{"id", id}});
        }
        // Points into the shop's own data, so the writes below change the stored repair.
        Json* stored = DemoRepairs::storedRef(shop, s.sCode, id);
        // A second void is refused before the log is touched, so it adds no second entry. Deleting
        // has no such check and works on a cancelled repair too.
        if (DemoShop::textOf(*stored, "status") == QLatin1String("cancelled"))
            return Envelope::fail(409, QStringLiteral("already_voided"));
        (*stored)["status"] = "cancelled";
        // Also covers a missing log: reading the key creates a null, which is replaced by an empty
        // array.
        if (!(*stored)["status_log"].is_array())
            (*stored)["status_log"] = Json::array();
        (*stored)["status_log"].push_back(
            {{"status", "cancelled"}, {"at", QDateTime::currentDateTime().toString(kDateTimeFormat).toStdString()}});
        return Envelope::ok({{"id", id}});
    }

    Json& devices = shop.data()["trading"];
    for (auto it = devices.begin(); it != devices.end(); ++it) {
        // Being sold was settled by view.sale above, so the id and branch are enough to find the
        // device again.
        if (DemoShop::intOf(*it, "i_id") != id || DemoShop::intOf(*it, "s_code") != s.sCode)
            continue;
        if (what == QLatin1String("delete")) {
            // Removes the device itself, not just its sale.
            devices.erase(it);
        } else {
            // Back in stock: the sale is undone, the device is for sale again.
            (*it)["status"] = "available";
            // Keys that are absent are passed over. With invoice_no gone, even a device that had a
            // null there gets a number when sold again.
            for (const char* key : {"buyer", "sold_at", "paid", "invoice_no", "store_name"})
                it->erase(key);
        }
        break;
    }
    return Envelope::ok({{"id", id}});
}

// Gives empty bytes when the file cannot be opened.
QByteArray resource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The handlers keep a reference to the shop, which must therefore outlive them. All three actions
// ask for the same right, and act demands the admin role on top of it.
void installInvoices(DemoShop& shop)
{
    const QString right = QStringLiteral("invoices");
    shop.get(QStringLiteral("invoices_search"), right,
             [&shop](const HttpRequest& r, const DemoSession& s) { return search(shop, r, s); });
    shop.get(QStringLiteral("invoices_get"), right,
             [&shop](const HttpRequest& r, const DemoSession& s) { return get(shop, r, s); });
    shop.post(QStringLiteral("invoices_action"), right,
              [&shop](const HttpRequest& r, const DemoSession& s) { return act(shop, r, s); });

    // The shop's site: the logo its invoices name, and its public page.
    shop.publicPath(QStringLiteral("/uploads/kestrel-logo.png"), [](const HttpRequest&) {
        return HttpResponse::text(200, resource(QStringLiteral(":/backoffice/demo_logo.png")), "image/png");
    });
    shop.publicPath(QStringLiteral("/shop/kestrel"), [](const HttpRequest&) {
        return HttpResponse::html(200, "<!doctype html><html><head><title>Kestrel Phone Repair</title></head>"
                                       "<body><h1>Kestrel Phone Repair</h1></body></html>");
    });
}
