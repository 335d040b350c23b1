/*
 * Runs the page's requests as coroutines on one endpoint and keeps what they bring in a single
 * ReadyState. Each sets its flag and emits `changed` before it waits, and again once its result is
 * taken in, so the page can redraw from state and flags alone. An import, and a save that drops
 * the current type, go on to `load`, so the new tree comes from the service instead of being
 * worked out here.
 */
#include "features/settings/catalog/catalog_ready_controller.h"

#include "core/api/api_client.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"

#include <QPointer>

namespace {

const QString kEndpoint = QStringLiteral("catalog_ready");

Json ids(const QList<int>& list)
{
    // Starts as an array, since a default Json is null: an empty list must go out as [], not null.
    Json out = Json::array();
    for (int id : list)
        out.push_back(id);
    return out;
}

} // namespace

CatalogReadyController::CatalogReadyController(QObject* parent) : Controller(parent) {}

CatalogReadyController::~CatalogReadyController() = default;

void CatalogReadyController::onInit()
{
    detached(load());
}

void CatalogReadyController::edit(const std::function<void(ReadyState&)>& change)
{
    change(state_);
    Q_EMIT changed();
}

QCoro::Task<> CatalogReadyController::load(QString type)
{
    // The start-up load takes 1 and a chip tapped meanwhile takes 2. When the first answer comes,
    // 1 != 2 and it returns without touching `loading`, which the second still needs.
    const int generation = ++generation_;
    // The controller can be deleted while the request is out. After each wait `self` is tested
    // first, before any member is read.
    QPointer<CatalogReadyController> self(this);
    loading.set(true);
    error.set(std::nullopt);
    Q_EMIT changed();
    Json query = Json::object();
    if (!type.isEmpty())
        query["type"] = type.toStdString();
    try {
        auto request = ApiClient::I().get(kEndpoint, query.empty() ? Json() : query);
        const Json answer = co_await request;
        if (!self || generation != generation_)
            co_return;
        state_.apply(ReadyAnswer::from(answer));
        // Goes out while `loading` is still true; the `changed` at the end is what uncovers the
        // new tree.
        Q_EMIT loaded();
    } catch (const std::exception& e) {
        if (!self || generation != generation_)
            co_return;
        error.set(ApiException::from(e));
    }
    loading.set(false);
    Q_EMIT changed();
}

QCoro::Task<> CatalogReadyController::saveTypes()
{
    // Ignores a second press; the flag stays up through the reload below as well.
    if (savingTypes.get())
        co_return;
    QPointer<CatalogReadyController> self(this);
    savingTypes.set(true);
    Q_EMIT changed();
    Json types = Json::array();
    for (const QString& key : state_.selected)
        types.push_back(key.toStdString());
    try {
        auto request = ApiClient::I().post(kEndpoint, Json{{"action", "types"}, {"types", types}});
        const Json answer = co_await request;
        if (!self)
            co_return;
        QStringList mine;
        if (answer.is_object() && answer.contains("mine") && answer["mine"].is_array()) {
            for (const Json& key : answer["mine"])
                mine.append(JsonRead::text(key));
        }
        state_.mine = mine;
        Notices::success(tx(QStringLiteral("catalog_ready.types_saved")));
        Q_EMIT changed();
        // With `mine` = [a, b] and `current` = c, a is loaded; with `current` = b the tree stays.
        // A failed reload is caught inside `load` and lands in `error`, not in the notice below.
        if (!mine.isEmpty() && !mine.contains(state_.current))
            co_await load(mine.first());
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    }
    // Tested again because the reload may have waited too, and the catch branch arrives here
    // without a test of its own.
    if (!self)
        co_return;
    savingTypes.set(false);
    Q_EMIT changed();
}

QCoro::Task<> CatalogReadyController::importPicks()
{
    if (importing.get() || state_.pickedCount() == 0)
        co_return;
    QPointer<CatalogReadyController> self(this);
    importing.set(true);
    Q_EMIT changed();
    try {
        auto request = ApiClient::I().post(
            kEndpoint, Json{{"action", "import"}, {"tm", ids(state_.pickedModels)}, {"tb", ids(state_.pickedBrands)}});
        const Json answer = co_await request;
        if (!self)
            co_return;
        const Json added = JsonRead::mapv(answer, "added");
        const qint64 m = JsonRead::intv(added, "models");
        const qint64 b = JsonRead::intv(added, "brands");
        const qint64 d = JsonRead::intv(added, "devices");
        if (m + b + d < 1) {
            Notices::info(tx(QStringLiteral("catalog_ready.nothing_new")));
        } else {
            // Set before the signal, so a slot that asks `hasImported` already gets true. Nothing
            // here resets it: a later import that adds nothing leaves it true.
            imported_ = true;
            Q_EMIT importedSome();
            Notices::success(tx(QStringLiteral("catalog_ready.imported"), {{QStringLiteral("m"), QString::number(m)},
                                                                           {QStringLiteral("b"), QString::number(b)},
                                                                           {QStringLiteral("d"), QString::number(d)}}));
        }
        // Reloads even when nothing was new, and `importing` stays true until that is done.
        co_await load(state_.current);
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    }
    if (!self)
        co_return;
    importing.set(false);
    Q_EMIT changed();
}
