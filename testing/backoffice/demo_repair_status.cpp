// A ticket's status change and the customer's approval request.
//
// repairs_update_status refuses, with "need_close" and what the close-out asks about, a change that ends a
// ticket with money paid or parts booked (cancelled, rejected, unrepairable) until the client sends how to
// close it; a delivery takes the payment keys. repairs_approval_request sets the price when one is given and
// prepares the customer's WhatsApp message.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_repairs.h"
#include "testing/backoffice/demo_shop.h"

#include <QDateTime>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Serves two POST endpoints that change a ticket, one moving it to a new status and one preparing
// an approval request. Both work on a copy of the stored ticket and write it back once the last
// check has passed, so a refusal halfway leaves the ticket untouched. The helpers for payment and
// close-out edit that copy and return a response only when they refuse; an empty optional means
// carry on. The answers are then built from the changed copy, so the client sees the new amounts.
const QSet<QString> kStatusCodes = {QStringLiteral("pending"),   QStringLiteral("progress"),
                                    QStringLiteral("awaiting"),  QStringLiteral("ready"),
                                    QStringLiteral("rejected"),  QStringLiteral("unrepairable"),
                                    QStringLiteral("delivered"), QStringLiteral("cancelled")};
// These statuses end a ticket without a delivery, so leftover money or parts need a decision.
// "delivered" is not among them because takePayment settles it.
const QSet<QString> kClosing = {QStringLiteral("cancelled"), QStringLiteral("rejected"),
                                QStringLiteral("unrepairable")};

double numberOf(const Json& object, const char* key)
{
    return DemoRepairs::amountOf(object, key);
}

Json amount(double value)
{
    return DemoRepairs::money(value);
}

// Reads a flag in the forms a client may send it: true, a number other than 0, or the text "1" or
// "true". A missing key and other texts, such as "yes" or "TRUE", count as false.
bool truthy(const Json& body, const char* key)
{
    if (!body.contains(key))
        return false;
    const Json& v = body[key];
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number())
        return v.get<double>() != 0;
    const QString t = DemoShop::textOf(body, key);
    return t == QLatin1String("1") || t == QLatin1String("true");
}

// Now as the seed's times are stored, which are shown moved to today.
QString now(const DemoShop& shop)
{
    // If the seed is shown 10 days later than stored, now is stored as 10 days ago, and the
    // display brings it back to today.
    return DemoRepairs::storedTime(shop, QDateTime::currentDateTime());
}

// Payment at delivery: the whole rest, or what was paid now up to the rest.
std::optional<HttpResponse> takePayment(Json& stored, const Json& body)
{
    // With both keys sent, "pay_full" wins and "pay_now" is not read.
    const bool full = truthy(body, "pay_full");
    // Without payment keys the ticket is delivered with its rest still open.
    if (!full && !body.contains("pay_now"))
        return std::nullopt;
    const QString method = DemoShop::textOf(body, "pay_method");
    // The method is checked even when nothing is left to pay, so a request with payment keys needs
    // a valid one.
    if (!QSet<QString>{QStringLiteral("cash"), QStringLiteral("card"), QStringLiteral("transfer")}.contains(method))
        return Envelope::fail(422, QStringLiteral("invalid_pay_method"));
    const double total = numberOf(stored, "total");
    const double paid = numberOf(stored, "paid");
    // An overpaid ticket has a rest of 0, not a negative one that would lower "paid".
    const double rest = std::max(0.0, total - paid);
    double now = rest;
    if (!full) {
        now = numberOf(body, "pay_now");
        if (now < 0)
            return Envelope::fail(422, QStringLiteral("invalid_amount"));
        // With a total of 100 and 30 paid, the rest is 70; a "pay_now" of 90 is cut to 70 and
        // "paid" ends at 100, while 50 brings it to 80.
        now = std::min(now, rest);
    }
    stored["paid"] = amount(paid + now);
    stored["pay_method"] = method.toStdString();
    return std::nullopt;
}

// The close-out: what the customer still pays, whether the rest of his advance went back, parts to stock.
std::optional<HttpResponse> closeOut(Json& stored, const Json& body)
{
    // Skipping leaves total, paid and parts as they are, whatever other close keys came along.
    if (truthy(body, "close_skip"))
        return std::nullopt;
    // A missing fee reads as 0, meaning the customer owes nothing for the closed repair.
    const double fee = numberOf(body, "close_fee");
    if (fee < 0 || fee > 1e12)
        return Envelope::fail(422, QStringLiteral("invalid_amount"));
    const double paid = numberOf(stored, "paid");
    // The fee becomes the new total and the rest of the advance counts as handed back. With 50
    // paid and a fee of 20, both end at 20; with 10 paid, "paid" stays 10 and 10 remain due.
    if (truthy(body, "close_refund")) {
        stored["total"] = amount(fee);
        stored["paid"] = amount(std::min(paid, fee));
    } else {
        // Without a refund the shop keeps what it has: 50 paid and a fee of 20 give a total of 50
        // and nothing remaining, while a fee of 80 gives 80 with 30 remaining.
        stored["total"] = amount(paid > fee ? paid : fee);
    }
    if (truthy(body, "close_parts"))
        stored["parts"] = Json::array();
    return std::nullopt;
}

HttpResponse updateStatus(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const Json& body = r.body;
    const int id = DemoShop::intOf(body, "repair_id");
    if (id <= 0)
        return Envelope::fail(422, QStringLiteral("invalid_id"));
    const QString status = DemoShop::textOf(body, "status");
    if (!kStatusCodes.contains(status))
        return Envelope::fail(422, QStringLiteral("invalid_status"));
    Json* found = DemoRepairs::storedRef(shop, s.sCode, id);
    if (!found)
        return Envelope::fail(404, QStringLiteral("repair_not_found"));
    if (!DemoRepairs::canEdit(shop, *found, s))
        return Envelope::fail(403, QStringLiteral("forbidden"));
    // The working copy matters because takePayment may already have changed "paid" when closeOut
    // refuses the fee.
    Json stored = *found;

    // The presence of either key counts as the client's answer, whatever its value; closeOut then
    // reads the values.
    const bool closeKeys = body.contains("close_skip") || body.contains("close_fee");
    const bool hasMoney = numberOf(stored, "paid") > 0 || !DemoShop::listOf(stored, "parts").empty();
    // Nothing has been written yet, so the client can show these figures, ask the user and send
    // the same status again with the close keys.
    if (kClosing.contains(status) && hasMoney && !closeKeys) {
        const Json& store = DemoShop::objectOf(shop.data(), "store");
        return Envelope::fail(409, QStringLiteral("need_close"),
                              {{"currency", DemoShop::textOf(store, "currency").toStdString()},
                               {"paid", amount(numberOf(stored, "paid"))},
                               {"total", amount(numberOf(stored, "total"))},
                               {"status", status.toStdString()},
                               {"parts", int(DemoShop::listOf(stored, "parts").size())}});
    }
    // The warranty is counted from "delivered_at", so it is set together with the status.
    if (status == QLatin1String("delivered")) {
        if (auto refused = takePayment(stored, body))
            return *refused;
        stored["delivered_at"] = now(shop).toStdString();
    }
    // Runs after the payment, so closeOut sees a "paid" that includes what was just taken.
    if (closeKeys) {
        if (auto refused = closeOut(stored, body))
            return *refused;
    }
    // Compared before the status is overwritten; sending the same status again adds no second log
    // entry.
    const bool changed = DemoShop::textOf(stored, "status") != status;
    stored["status"] = status.toStdString();
    if (changed) {
        if (!stored["status_log"].is_array())
            stored["status_log"] = Json::array();
        stored["status_log"].push_back({{"status", status.toStdString()}, {"at", now(shop).toStdString()}});
    }
    *found = stored;

    const Json ticket = DemoRepairs::ticket(shop, stored, r, s);
    const Json wa = DemoRepairs::whatsapp(shop, stored, r, s);
    // Only a stored boolean true switches this on; a missing setting reads as null and compares
    // unequal.
    const bool approvalOn = DemoShop::objectOf(shop.data(), "warranty").value("approval", Json()) == true;
    return Envelope::ok(
        {{"status_label", ticket["status_label"]},
         {"money", {{"paid", ticket["paid"]}, {"remaining", ticket["remaining"]}, {"total", ticket["total"]}}},
         {"ask_approval", status == QLatin1String("awaiting") && approvalOn},
         {"whatsapp", {{"current", wa.value("current", Json::object())}}}});
}

// The modes differ in the message: "link" adds the tracking page, "price" sends the amount alone,
// and "none" records the request without a WhatsApp link.
HttpResponse approvalRequest(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const Json& body = r.body;
    const int id = DemoShop::intOf(body, "repair_id");
    if (id <= 0)
        return Envelope::fail(422, QStringLiteral("invalid_id"));
    const QString mode = DemoShop::textOf(body, "mode");
    if (mode != QLatin1String("link") && mode != QLatin1String("price") && mode != QLatin1String("none"))
        return Envelope::fail(422, QStringLiteral("invalid_mode"));
    Json* found = DemoRepairs::storedRef(shop, s.sCode, id);
    if (!found)
        return Envelope::fail(404, QStringLiteral("repair_not_found"));
    if (!DemoRepairs::canEdit(shop, *found, s))
        return Envelope::fail(403, QStringLiteral("forbidden"));
    Json stored = *found;
    const QString priceText = DemoShop::textOf(body, "price").trimmed();
    // A blank price keeps the current total, while "0" is a real price and sets it to 0.
    if (!priceText.isEmpty()) {
        bool ok = false;
        const double price = priceText.toDouble(&ok);
        if (!ok || !std::isfinite(price) || price < 0 || price > 1e12)
            return Envelope::fail(422, QStringLiteral("invalid_price"));
        stored["total"] = amount(price);
    }
    // Used here for the phone number alone. It is looked up before the write-back, so a customer
    // without a number does not leave a new price behind.
    const Json wa = DemoRepairs::whatsapp(shop, stored, r, s);
    const QString phone = DemoShop::textOf(wa, "phone");
    if (mode != QLatin1String("none") && phone.isEmpty())
        return Envelope::fail(422, QStringLiteral("no_phone"));
    stored["approval"] = "requested";
    stored["approval_at"] = now(shop).toStdString();
    *found = stored;

    const Json ticket = DemoRepairs::ticket(shop, stored, r, s);
    QString link;
    if (mode != QLatin1String("none")) {
        QString text = DemoShop::textOf(ticket, "device_title") + QStringLiteral(": ")
                       + DemoShop::textOf(ticket, "total") + QLatin1Char(' ') + DemoShop::textOf(ticket, "currency");
        if (mode == QLatin1String("link"))
            text += QStringLiteral("\n") + DemoShop::textOf(ticket, "tracking_url");
        // The text holds spaces and perhaps a line break, which have to be percent-encoded to
        // survive in the query.
        link = QStringLiteral("https://wa.me/") + phone + QStringLiteral("?text=")
               + QString::fromLatin1(QUrl::toPercentEncoding(text));
    }
    return Envelope::ok({{"wa", link.toStdString()}, {"total", ticket["total"]}});
}

} // namespace

// Both endpoints hold the shop by reference and write to its data, so it has to outlive them.
void installRepairStatus(DemoShop& shop)
{
    shop.post(QStringLiteral("repairs_update_status"), QStringLiteral("repairs_edit"),
              [&shop](const HttpRequest& r, const DemoSession& s) { return updateStatus(shop, r, s); });
    shop.post(QStringLiteral("repairs_approval_request"), QStringLiteral("repairs_edit"),
              [&shop](const HttpRequest& r, const DemoSession& s) { return approvalRequest(shop, r, s); });
}
