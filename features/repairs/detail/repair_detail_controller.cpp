/*
 * Loads one repair, keeps the last good answer and runs the actions that need only the record:
 * delete, copy, share and open the tracking link. The getters read from `data` at each call, so a
 * new answer reaches them as soon as it is set. load() numbers its requests with loadSeq_, and a
 * request that is no longer the newest ends without touching any state. A good load also passes
 * the row keys on to the repairs list through syncList_.
 */
#include "features/repairs/detail/repair_detail_controller.h"

#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/platform/launch.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/share_plugin.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/repairs/list/repairs_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <cmath>

const QList<const char*>& RepairDetailController::rowKeys()
{
    static const QList<const char*> keys{"status",     "status_label", "total",   "paid",   "remaining", "due_at",
                                         "is_overdue", "device_title", "problem", "client", "technician"};
    return keys;
}

RepairDetailController::RepairDetailController(qint64 id, QObject* parent) : Controller(parent), id_(id) {}

RepairDetailController::~RepairDetailController() = default;

void RepairDetailController::onInit()
{
    // Each change tick runs a full load, which may overlap one already under way.
    sync_ = DataSync::listen(this, [this] { load(); });
    load();
}

void RepairDetailController::onClose()
{
    sync_.cancel();
}

Json RepairDetailController::repair() const
{
    return JsonRead::mapv(data.get(), "repair");
}

bool RepairDetailController::canEdit() const
{
    // Editing is refused only by a boolean false: no record, a missing key or a value such as 0
    // all leave it allowed. The keys are checked first because reading a missing one from a const
    // Json is not defined.
    const Json& d = data.get();
    if (!d.is_object() || !d.contains("repair") || !d["repair"].is_object())
        return true;
    const Json& r = d["repair"];
    return !(r.contains("can_edit") && r["can_edit"].is_boolean() && !r["can_edit"].get<bool>());
}

QList<Json> RepairDetailController::parts() const
{
    return JsonRead::listv(data.get(), "parts");
}

QList<Json> RepairDetailController::log() const
{
    return JsonRead::listv(data.get(), "status_log");
}

double RepairDetailController::partsCost() const
{
    const double cost = JsonRead::dbl(data.get(), "parts_cost");
    // NaN and infinity become 0, so the money card gets a number it can show.
    return std::isfinite(cost) ? cost : 0;
}

Json RepairDetailController::whatsapp() const
{
    return JsonRead::mapv(data.get(), "whatsapp");
}

QCoro::Task<> RepairDetailController::load()
{
    // Loads overlap (a change tick during a pull to refresh): the newest one alone decides what
    // the page and the list show, whichever answer comes last.
    const int seq = ++loadSeq_;
    // Noted before the request goes out, so a language change can tell whether the load under way
    // already asks in the new language.
    askedIn_ = Translation::instance().language();
    QPointer<RepairDetailController> self(this);
    // True only for a load without data; a reload leaves the present cards standing.
    loading.set(!hasData());
    // On a page without data, clearing the error is what swaps the error view for the skeleton
    // during a retry.
    error.set(std::nullopt);
    try {
        // Made before it is awaited: GCC 12 cannot keep a braced temporary across the suspension.
        auto request = ApiClient::I().get(QStringLiteral("repairs_detail"), Json{{"id", id_}});
        Json answer = co_await request;
        // `self` is tested first, as loadSeq_ belongs to the controller. If load 1 answers after
        // load 2 has started, seq is 1 and loadSeq_ is 2, so the answer is dropped.
        if (!self || seq != loadSeq_)
            co_return;
        data.set(std::move(answer));
        // Comes after data.set because it reads the record back through repair().
        syncList_();
    } catch (const ApiException& e) {
        if (!self || seq != loadSeq_)
            co_return;
        error.set(e);
    } catch (const std::exception& e) {
        if (!self || seq != loadSeq_)
            co_return;
        // Failures of other kinds are turned into an ApiException, so the page has one error type
        // to show.
        error.set(ApiException::from(e));
    }
    // Reached only by the newest load; an older one has returned above and leaves the flag to its
    // successor.
    loading.set(false);
}

void RepairDetailController::syncList_()
{
    auto* list = Scoped::find<RepairsController>();
    if (!list)
        return;
    const Json r = repair();
    Json changes = Json::object();
    // A key the answer lacks is sent as null, so the list row does not keep an old value for it.
    for (const char* key : rowKeys())
        changes[key] = r.contains(key) ? r[key] : Json(nullptr);
    list->patch(id_, changes);
}

QCoro::Task<> RepairDetailController::changeStatus(Json reply)
{
    // Only null or not null counts here: the new status comes from the reload, not from the reply.
    if (reply.is_null())
        co_return;
    co_await load();
}

QCoro::Task<bool> RepairDetailController::remove()
{
    QPointer<RepairDetailController> self(this);
    busy.set(true);
    bool removed = false;
    try {
        auto request = ApiClient::I().post(QStringLiteral("repairs_delete"), Json{{"id", id_}});
        co_await request;
        removed = true;
        // The row is taken out before the list starts its own reload, so it does not wait for that
        // answer.
        if (auto* list = Scoped::find<RepairsController>()) {
            list->removeLocal(id_);
            list->load();
        }
        Notices::success(tx(QStringLiteral("repair.deleted")));
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    }
    if (self)
        busy.set(false);
    co_return removed;
}

void RepairDetailController::copy_(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    Notices::success(tx(QStringLiteral("common.copied")));
}

void RepairDetailController::copyTrack()
{
    copy_(JsonRead::str(repair(), "track"));
}

void RepairDetailController::copyLink()
{
    copy_(JsonRead::str(repair(), "tracking_url"));
}

QString RepairDetailController::shareText() const
{
    return tx(QStringLiteral("repair.track_link_text")) + QLatin1Char('\n') + JsonRead::str(repair(), "tracking_url");
}

void RepairDetailController::shareLink()
{
    const PluginRegistry* registry = PluginRegistry::instance();
    auto* plugin = registry ? registry->find<SharePlugin>() : nullptr;
    // Without a registry or a share plugin the call ends silently, with no notice.
    if (!plugin)
        return;
    if (plugin->shareText(shareText(), {}).status == SharePlugin::Status::Copied)
        Notices::success(tx(QStringLiteral("common.copied")));
}

QCoro::Task<> RepairDetailController::openTracking()
{
    // Copied: the page may go while the browser starts.
    const QString url = JsonRead::str(repair(), "tracking_url");
    co_await Launch::url(url);
}
