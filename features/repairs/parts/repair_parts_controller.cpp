/*
 * Sends the part requests of one repair to the service and runs the delayed search on top of them.
 * A booking or a return sets busy, posts, shows a notice, lets reloaded_ refresh the owner and
 * only then clears busy. PartSearch turns keystrokes into searchParts calls and publishes the
 * outcome of the newest one. Since the owner can vanish during a wait, the coroutines check a
 * QPointer before they touch members again.
 */
#include "features/repairs/parts/repair_parts_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"

#include <QTimer>

namespace {

const QString kEndpoint = QStringLiteral("repairs_parts");
const QString kAdded = QStringLiteral("repair.part_added");
const QString kRemoved = QStringLiteral("repair.part_removed");

Json request(const char* action, int repairId)
{
    Json body = Json::object();
    body["action"] = action;
    body["repair_id"] = repairId;
    return body;
}

} // namespace

RepairPartsController::RepairPartsController(int repairId, Reload reload, QObject* parent)
    : Controller(parent), repairId_(repairId), reload_(std::move(reload))
{}

QCoro::Task<> RepairPartsController::reloaded_()
{
    // A listener of `changed` may delete this controller, so the guard is read after the signal
    // and before the reload.
    QPointer<RepairPartsController> self(this);
    // The owner may rebuild (and delete) this controller while it reloads: the frame keeps its
    // own copy of the reload.
    const Reload reload = reload_;
    Q_EMIT changed();
    if (self && reload)
        co_await reload();
}

// Failures are thrown to the caller without a notice; PartSearch catches them and shows them in
// the sheet.
QCoro::Task<QList<PartSearchItem>> RepairPartsController::searchParts(QString text)
{
    Json body = request("search", repairId_);
    body["q"] = text.toStdString();
    const Json reply = co_await ApiClient::I().post(kEndpoint, body);
    QList<PartSearchItem> items;
    for (const Json& item : JsonRead::listv(reply, "items"))
        items.append(PartSearchItem::from(item));
    co_return items;
}

QCoro::Task<bool> RepairPartsController::addPart(PartSearchItem item, int qty)
{
    QPointer<RepairPartsController> self(this);
    // Set before the first wait, so a second tap already finds the controller busy.
    busy.set(true);
    Json body = request("add", repairId_);
    body["part_id"] = item.partId;
    body["qty"] = qty;
    bool ok = false;
    try {
        co_await ApiClient::I().post(kEndpoint, body);
        ok = true;
    } catch (const std::exception& error) {
        Notices::error(ApiException::messageOf(error));
    }
    // With the controller gone there is no busy value to clear and nobody to reload, so only the
    // outcome is returned.
    if (!self)
        co_return ok;
    if (ok) {
        Notices::success(tx(kAdded));
        co_await reloaded_();
    }
    // Checked again because the reload may have deleted the controller.
    if (self)
        busy.set(false);
    co_return ok;
}

// A failure is reported here and comes back as none, so the caller can stop without a message of
// its own. No member is used after the wait, so no guard is needed.
QCoro::Task<std::optional<PartReturnOptions>> RepairPartsController::removeOptions(int rpId)
{
    Json body = request("remove_options", repairId_);
    body["rp_id"] = rpId;
    try {
        const Json reply = co_await ApiClient::I().post(kEndpoint, body);
        co_return PartReturnOptions::from(reply);
    } catch (const std::exception& error) {
        Notices::error(ApiException::messageOf(error));
    }
    co_return std::nullopt;
}

QCoro::Task<> RepairPartsController::removePart(BookedPart line, PartDestination dest)
{
    QPointer<RepairPartsController> self(this);
    busy.set(true);
    Json body = request("remove", repairId_);
    body["rp_id"] = line.rpId;
    // Adds the destination, the note and, for a supplier return, the supplier to the same flat
    // object.
    body.update(dest.body());
    bool ok = false;
    QString message;
    try {
        const Json reply = co_await ApiClient::I().post(kEndpoint, body);
        const Json shown = reply.is_object() ? reply.value("message", Json()) : Json();
        if (shown.is_string())
            message = QString::fromStdString(shown.get<std::string>()).trimmed();
        ok = true;
    } catch (const std::exception& error) {
        Notices::error(ApiException::messageOf(error));
    }
    if (ok) {
        // The service's own message wins; a missing, blank or non-text one falls back to the
        // translated text. The notice needs nothing from this object, so it shows even if the
        // controller is gone.
        Notices::success(message.isEmpty() ? tx(kRemoved) : message);
        if (self)
            co_await reloaded_();
    }
    if (self)
        busy.set(false);
}

PartSearch::PartSearch(RepairPartsController* parts, QObject* parent)
    : QObject(parent), parts_(parts), timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    timer_->setInterval(kDebounceMs);
    // Each keystroke restarts the single-shot timer, so a burst of typing leads to one search,
    // with the last text.
    connect(timer_, &QTimer::timeout, this, [this] { detached(search_(pending_.trimmed())); });
}

PartSearch::~PartSearch() = default;

void PartSearch::start()
{
    detached(search_(QString()));
}

void PartSearch::setText(const QString& text)
{
    if (stopped_)
        return;
    pending_ = text;
    timer_->start();
}

// Stops more than the timer: search_ also drops a reply that arrives later, and setText ignores
// further typing.
void PartSearch::stop()
{
    stopped_ = true;
    timer_->stop();
}

QCoro::Task<> PartSearch::search_(QString text)
{
    if (stopped_ || !parts_)
        co_return;
    QPointer<PartSearch> self(this);
    // Numbers the searches so that only the newest may publish. If search 4 answers after search
    // 5, its 4 no longer equals seq_ and the reply is dropped.
    const int mine = ++seq_;
    loading.set(true);
    // Tells a failed search, which leaves this empty, from one that found an empty list.
    std::optional<QList<PartSearchItem>> found;
    try {
        found = co_await parts_->searchParts(text);
    } catch (const std::exception&) {
    }
    // The guard comes first because the other two tests read members. A dropped reply leaves
    // loading alone, as the newer search will clear it.
    if (!self || stopped_ || mine != seq_)
        co_return;
    if (found) {
        // Results and failed are set before loading ends, so a listener that reacts to loading
        // sees the final outcome. A failure keeps the earlier results.
        results.set(*found);
        failed.set(false);
    } else {
        failed.set(true);
    }
    loading.set(false);
}
