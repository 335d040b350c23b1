/*
 * Takes a ticket from one status to another: it asks for the new status, asks for the payment when
 * a delivered ticket has money open, posts the change, patches the row in the list and then
 * reaches out to the customer. runStatusChange drives these steps and opens its sheets through the
 * StatusFlowSteps callbacks. A null result means that the user stopped or the request failed. The
 * structs and free functions around it turn JSON into amounts, request keys, row patches and
 * message rows, and the sheets share them, so what is shown and what is sent come from the same
 * arithmetic.
 */
#include "features/repairs/status/repair_status_flow.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/data/scoped.h"
#include "core/platform/launch.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/bidi.h"
#include "core/utils/error_log.h"
#include "core/utils/json_read.h"
#include "features/repairs/list/repairs_controller.h"
#include "features/repairs/model/repair_statuses.h"

#include <algorithm>
#include <cmath>

#include <QTimer>

#include <qcoro/qcorotimer.h>

namespace {

constexpr const char* kNeedClose = "need_close";

// A precise timer: a coarse one may end up to 5 % early.
QCoro::Task<> pause(int ms)
{
    // A local of a coroutine lives in its frame, so the timer survives the suspension until it
    // fires.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    // Must come before the co_await: QCoro does not suspend on a timer that is not running.
    timer.start(ms);
    co_await timer;
}

// The price as the service reads it: no blanks, a point for every comma.
QString plainPrice(QString text)
{
    // For example, "1 250,5" becomes "1250.5".
    text.remove(QChar(u' '));
    text.replace(QChar(u','), QChar(u'.'));
    return text;
}

// Rethrowing is how the kept exception becomes readable again. The pointer must not be null;
// anything not derived from std::exception gets the generic text.
QString failureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return ApiException::messageOf(e);
    } catch (...) {
        return ApiException::errorText(QStringLiteral("generic"));
    }
}

// A key already in the target is overwritten. A null or any other non-object adds nothing, so
// callers may pass an empty group.
void appendAll(Json& into, const Json& from)
{
    if (!from.is_object())
        return;
    for (auto it = from.begin(); it != from.end(); ++it)
        into[it.key()] = it.value();
}

// The change sent, and sent again with the close-out sheet's keys when the service asks for them.
// None when the user left the sheet, or when the request failed (then told).
QCoro::Task<std::optional<Json>> sendStatusChange(qint64 id, QString code, Json delivery, const StatusFlowSteps& steps)
{
    // No co_await may stand in a handler: a failure is kept and looked at after its try.
    Json reply;
    std::exception_ptr failure;
    std::optional<Json> needClose;
    try {
        reply = co_await ApiClient::I().post(QStringLiteral("repairs_update_status"),
                                             statusRequest(id, code, delivery, Json::object()));
    } catch (const ApiException& e) {
        // This code is a question rather than a failure. Its body goes to the close-out step, and
        // a reply without an object body still asks, with an empty object.
        if (e.code() == QLatin1String(kNeedClose))
            needClose = e.body() && e.body()->is_object() ? *e.body() : Json::object();
        else
            failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (needClose) {
        const std::optional<Json> closeKeys = co_await steps.closeOut(*needClose);
        if (!closeKeys)
            co_return std::nullopt;
        // The delivery keys go out again with the close-out keys. There is one repeat at most: a
        // second need_close lands in the handler below and is reported like any other failure.
        try {
            reply = co_await ApiClient::I().post(QStringLiteral("repairs_update_status"),
                                                 statusRequest(id, code, delivery, *closeKeys));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        Notices::error(failureText(failure));
        co_return std::nullopt;
    }
    co_return reply;
}

// The change is made: what follows only reaches out to the customer, so a failure of it is
// logged and the caller still gets the reply to reload from.
QCoro::Task<> reachOutAfterChange(Json repair, QString code, Json reply, const StatusFlowSteps& steps)
{
    try {
        // Only a JSON true counts, since a missing key yields null. An awaiting ticket without it
        // falls through to the WhatsApp link, so the customer is reached one way or the other, not
        // both.
        if (code == QLatin1String("awaiting") && reply.value("ask_approval", Json()) == true) {
            co_await pause(StatusFlow::kApprovalDelayMs);
            co_await steps.approval(repair);
        } else {
            const QString link = JsonRead::str(JsonRead::mapv(JsonRead::mapv(reply, "whatsapp"), "current"), "url");
            // The setting is read after the change is made, so a switch flipped in the status
            // sheet moments ago already applies.
            if (AppStorage::waAfterStatus() && !link.isEmpty()) {
                co_await pause(StatusFlow::kWhatsAppDelayMs);
                co_await Launch::url(link);
            }
        }
    } catch (...) {
        ErrorLog::logCurrentException();
    }
}

} // namespace

// NaN and infinity give 0, so they can't spread into later sums. Otherwise 0.125 becomes 0.13 and
// -0.125 becomes -0.13.
double roundCents(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    return std::round(amount * 100.0) / 100.0; // std::round takes halves away from zero
}

DeliveryAmounts DeliveryAmounts::from(const Json& repair)
{
    DeliveryAmounts d;
    d.currency = JsonRead::str(repair, "currency");
    d.total = JsonRead::dbl(repair, "total");
    d.paid = JsonRead::dbl(repair, "paid");
    d.remaining = JsonRead::dbl(repair, "remaining");
    const Json client = JsonRead::mapv(repair, "client");
    // The id decides, not the name: a client with an empty name can still carry a rest.
    d.hasClient = JsonRead::intv(client, "id") > 0;
    d.clientName = JsonRead::str(client, "name");
    return d;
}

double DeliveryAmounts::paidNow(double typed) const
{
    // NaN has to be replaced first, because std::clamp would pass it through. The max keeps the
    // upper bound from falling below the lower one, which std::clamp requires: a remaining of -5
    // gives the range 0..0.
    return std::clamp(std::isfinite(typed) ? typed : 0.0, 0.0, std::max(0.0, remaining));
}

double DeliveryAmounts::rest(double typed) const
{
    // Rounding lets a near-complete payment count as complete: 100 remaining and 99.996 typed
    // leave 0.004, which becomes 0. A negative remaining stays negative, and canDeliver accepts
    // that too.
    return roundCents(remaining - paidNow(typed));
}

bool DeliveryAmounts::canDeliver(double typed) const
{
    return rest(typed) <= 0 || hasClient;
}

Json DeliveryAmounts::payNow(double typed, const QString& method) const
{
    return {{"pay_now", paidNow(typed)}, {"pay_method", method.toStdString()}};
}

Json DeliveryAmounts::payFull(const QString& method)
{
    return {{"pay_full", 1}, {"pay_method", method.toStdString()}};
}

CloseOut CloseOut::from(const Json& body)
{
    CloseOut c;
    c.currency = JsonRead::str(body, "currency");
    c.paid = JsonRead::dbl(body, "paid");
    c.total = JsonRead::dbl(body, "total");
    c.status = JsonRead::str(body, "status");
    c.parts = JsonRead::intv(body, "parts");
    return c;
}

// With 100 paid and a fee of 30, over is 70. Without a refund the new total rises to 100 and all
// of it is kept; with a refund the new total is 30 and 30 is kept; nothing is owed in either case.
// With 20 paid and a fee of 50, over is 0, the new total is 50, 20 is kept and 30 is owed,
// whatever the refund flag says.
CloseOut::Figures CloseOut::figures(double typedFee, bool refund) const
{
    Figures f;
    f.fee = std::clamp(std::isfinite(typedFee) ? typedFee : 0.0, 0.0, kMaxAmount);
    f.over = roundCents(std::clamp(paid - f.fee, 0.0, kMaxAmount));
    // over is rounded, so a difference below half a cent does not raise the total: 30.004 paid
    // against a fee of 30 leaves it at 30.
    f.newTotal = !refund && f.over > 0 && paid > f.fee ? paid : f.fee;
    f.kept = refund ? std::min(paid, f.fee) : paid;
    // Keeps such a fraction from showing up as a negative debt.
    f.owed = std::max(0.0, f.newTotal - f.kept);
    return f;
}

Json CloseOut::keys(double typedFee, bool refund, bool partsBack) const
{
    // The fee is the clamped one from figures, so the request matches the amounts shown.
    // close_parts is false whenever the ticket has no parts, even if the flag is set.
    return {{"close_fee", figures(typedFee, refund).fee},
            {"close_refund", refund},
            {"close_parts", parts > 0 && partsBack}};
}

Json CloseOut::skip()
{
    return {{"close_skip", 1}};
}

Json statusRequest(qint64 repairId, const QString& code, const Json& delivery, const Json& closeOut)
{
    Json body = {{"repair_id", repairId}, {"status", code.toStdString()}, {"close_aware", 1}};
    appendAll(body, delivery);
    appendAll(body, closeOut);
    return body;
}

Json statusRowPatch(const QString& code, const Json& reply)
{
    Json changes = {{"status", code.toStdString()},
                    {"status_label", JsonRead::str(reply, "status_label").toStdString()}};
    const Json money = JsonRead::mapv(reply, "money");
    // Without a money object the row keeps its amounts. The total is optional within it: when
    // missing or null, the row's own total stays.
    if (!money.empty()) {
        changes["paid"] = money.value("paid", Json());
        changes["remaining"] = money.value("remaining", Json());
        if (money.contains("total") && !money["total"].is_null())
            changes["total"] = money["total"];
    }
    // A finished ticket can't be late, so the mark is cleared here; for other codes the patch
    // leaves it as it is.
    if (code == QLatin1String("delivered") || code == QLatin1String("cancelled"))
        changes["is_overdue"] = false;
    return changes;
}

QString approvalPlain(double amount)
{
    // Written as a negation so that NaN, which fails every comparison, also gives the empty text.
    if (!(amount > 0) || !std::isfinite(amount))
        return QString();
    // The bound keeps the cast within the range of qint64. 250 gives "250", while 99.5 falls
    // through to "99.50".
    if (amount == std::trunc(amount) && amount < 1e15)
        return QString::number(qint64(amount));
    return QString::number(amount, 'f', 2);
}

bool clientHasPhone(const Json& repair)
{
    return !JsonRead::str(JsonRead::mapv(repair, "client"), "phone").trimmed().isEmpty();
}

QCoro::Task<QString> sendApprovalRequest(Json repair, QString mode, QString priceText)
{
    const qint64 id = JsonRead::intv(repair, "r_id");
    // Built apart: GCC 12 cannot take a braced list inside a coroutine's co_await.
    Json body = Json::object();
    body["repair_id"] = id;
    body["mode"] = mode.toStdString();
    body["price"] = plainPrice(priceText).toStdString();
    const Json reply = co_await ApiClient::I().post(QStringLiteral("repairs_approval_request"), std::move(body));
    if (reply.contains("total") && !reply["total"].is_null()) {
        // The request has already succeeded here, so without a list or a row id only the patch is
        // skipped and the link is still returned.
        auto* list = Scoped::find<RepairsController>();
        const std::optional<JsonId> rowId = JsonRead::idv(repair, "r_id");
        if (list && rowId) {
            Json changes = Json::object();
            changes["total"] = reply["total"];
            // Worked out from the new total and the paid amount of the ticket passed in: a total
            // of 300 with 120 paid leaves 180.
            changes["remaining"] = JsonRead::dbl(reply, "total") - JsonRead::dbl(repair, "paid");
            list->patch(*rowId, changes);
        }
    }
    co_return JsonRead::str(reply, "wa");
}

QCoro::Task<> finishApproval(QString mode, QString wa)
{
    if (wa.isEmpty()) {
        Notices::success(tx(QStringLiteral("approval.saved")));
        co_return;
    }
    // The link comes before the notice, so if opening it throws, no success is announced.
    co_await Launch::url(wa);
    Notices::success(tx(mode == QLatin1String("link") ? QStringLiteral("approval.sent_link")
                                                      : QStringLiteral("approval.sent_price")));
}

QString WaMessage::shownTitle() const
{
    // Fixed titles are stored as keys and translated when shown; a template's title is shown as it
    // arrived.
    return titleKey.isEmpty() ? title : tx(titleKey);
}

QList<WaMessage> waMessages(const Json& whatsapp, const QString& status, const QStringList& offered)
{
    QList<WaMessage> out;
    const Json current = JsonRead::mapv(whatsapp, "current");
    // These rows are filled by position, so reordering the fields of WaMessage would silently put
    // strings in the wrong place.
    if (const QString url = JsonRead::str(current, "url"); !url.isEmpty())
        out.append({QStringLiteral("repair.wa_current"), {}, JsonRead::str(current, "text"), url, {}, true});
    const Json byStatus = JsonRead::mapv(whatsapp, "by_status");
    for (const QString& code : offered) {
        // The ticket's own status is left out because the current message above stands for it.
        if (code == status)
            continue;
        const auto it = byStatus.find(code.toStdString());
        if (it == byStatus.end() || !it->is_object())
            continue;
        const QString url = JsonRead::str(*it, "url");
        if (url.isEmpty())
            continue;
        out.append({QStringLiteral("status.") + code, {}, JsonRead::str(*it, "text"), url, code, false});
    }
    for (const Json& t : JsonRead::listv(whatsapp, "templates"))
        out.append({{}, JsonRead::str(t, "title"), JsonRead::str(t, "text"), JsonRead::str(t, "url"), {}, false});
    return out;
}

QString waChatLink(const QString& phone)
{
    QString digits;
    for (const QChar c : phone) {
        // isDigit also accepts the digits of other scripts, so the second test keeps only 0 to 9:
        // "+1 (555) 01-23" becomes "15550123".
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
    }
    return QStringLiteral("https://%1/%2").arg(QLatin1String(Launch::kShortHost), digits);
}

// The parameters are taken by value because the flow suspends many times and the caller's objects
// may be gone by then. The inner coroutines borrow steps by reference, which holds because they
// are awaited while this frame is alive.
QCoro::Task<Json> runStatusChange(Json repair, StatusFlowSteps steps)
{
    // Only an explicit false blocks the change; a ticket without the key goes on.
    if (repair.value("can_edit", Json()) == false) {
        Notices::info(tx(QStringLiteral("repair.read_only")));
        co_return Json();
    }
    const QString current = JsonRead::str(repair, "status", QStringLiteral("pending"));
    const QString clientName = JsonRead::str(JsonRead::mapv(repair, "client"), "name");
    const std::optional<QString> picked = co_await steps.pickStatus(current, clientName);
    if (!picked || *picked == current)
        co_return Json();
    const QString code = *picked;
    const qint64 id = JsonRead::intv(repair, "r_id");

    Json delivery = Json::object();
    // The threshold lies below half a cent, so a leftover of 0.003 opens no sheet while 0.01 does.
    if (code == QLatin1String("delivered") && JsonRead::dbl(repair, "remaining") > StatusFlow::kOpenAmount) {
        const std::optional<Json> keys = co_await steps.delivery(repair);
        // Leaving the sheet stops the flow before anything is posted, so the ticket keeps its old
        // status.
        if (!keys)
            co_return Json();
        delivery = *keys;
    }

    const std::optional<Json> sent = co_await sendStatusChange(id, code, delivery, steps);
    if (!sent)
        co_return Json();
    const Json reply = *sent;

    if (auto* list = Scoped::find<RepairsController>()) {
        if (const std::optional<JsonId> rowId = JsonRead::idv(repair, "r_id"))
            list->patch(*rowId, statusRowPatch(code, reply));
    }
    const QString label = JsonRead::str(reply, "status_label");
    Notices::success(
        tx(QStringLiteral("repair.status_changed"),
           {{QStringLiteral("s"), label.isEmpty() ? tx(QStringLiteral("status.") + code) : isolated(label)}}));

    // Runs last, once the row and the notice are up to date, and is awaited, so the caller gets
    // the reply only after the approval sheet or the link is done with.
    co_await reachOutAfterChange(repair, code, reply, steps);
    co_return reply;
}
