/*
 * Loads the catalogue and sends the changes to it, following each successful write with a full
 * reload instead of patching the answer held here. save and remove first wait for the page's
 * dialogs in `ask` and then meet toggle in write_, which posts, reports, drops the cached lookups
 * and reloads. The opened rows are kept by id apart from the answer, so they stay open across a
 * reload. After a wait, the controller is reached only through a QPointer that has been tested.
 */
#include "features/settings/catalog/catalog_controller.h"

#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/repairs/repairs.h"

#include <QPointer>

namespace {

const QString kPublic = QStringLiteral("public");
const QString kDraft = QStringLiteral("draft");

// The body of an add (no `item`) or a rename, in the order the service reads it; built outside the
// coroutine so that no temporary lives across its suspensions.
Json saveBody(CatalogItem::Type type, const CatalogItem* item, const QString& name, std::optional<int> device,
              std::optional<int> brand, const std::optional<QString>& icon)
{
    using Type = CatalogItem::Type;
    Json body{{"type", CatalogItem::typeName(type).toStdString()}};
    if (item)
        body["id"] = item->id;
    body["name"] = name.toStdString();
    // A rename sends the item's own status along, so that a hidden item stays hidden; a new item,
    // or one whose status is empty, goes out as public.
    const QString status = item && !item->status.isEmpty() ? item->status : kPublic;
    body["status"] = status.toStdString();
    // Parents and picture go with an add only. A device may bring an icon, a brand its device, and
    // a model both device and brand; ids passed for a type that has no such parent are left out.
    if (!item) {
        if (type != Type::device && device)
            body["device"] = *device;
        if (type == Type::model && brand)
            body["brand"] = *brand;
        if (type == Type::device && icon && !icon->isEmpty())
            body["icon"] = icon->toStdString();
    }
    return body;
}

} // namespace

CatalogController::CatalogController(QObject* parent) : Controller(parent) {}

CatalogController::~CatalogController() = default;

void CatalogController::onInit()
{
    detached(load());
}

void CatalogController::setQuery(const QString& text)
{
    query.set(text.trimmed());
}

bool CatalogController::isDeviceOpen(int key) const
{
    // During a search each row counts as open while the set stays untouched, so clearing the
    // search brings back the rows opened by hand.
    return !query.get().isEmpty() || openDevices_.contains(key);
}

bool CatalogController::isBrandOpen(int key) const
{
    return !query.get().isEmpty() || openBrands_.contains(key);
}

void CatalogController::toggleDevice(int key)
{
    // remove() returns true when the key was there, so the one call both tests and closes; an
    // absent key is inserted instead.
    if (!openDevices_.remove(key))
        openDevices_.insert(key);
    Q_EMIT openChanged();
}

void CatalogController::toggleBrand(int key)
{
    if (!openBrands_.remove(key))
        openBrands_.insert(key);
    Q_EMIT openChanged();
}

QCoro::Task<> CatalogController::load()
{
    // If two writes end close together and start loads 5 and 6, load 5 fails the comparison below
    // whenever it arrives.
    const int generation = ++generation_;
    QPointer<CatalogController> self(this);
    try {
        auto request = ApiClient::I().get(QStringLiteral("categories_list"));
        const Json got = co_await request;
        if (!self || generation != generation_)
            co_return;
        // Cleared before the answer is set, so that listeners to the answer find no old failure.
        error.set(std::nullopt);
        answer.set(CatalogAnswer::from(got));
    } catch (const std::exception& e) {
        if (!self || generation != generation_)
            co_return;
        // The last answer is left in place, so a failed reload does not take away the catalogue
        // already held.
        error.set(ApiException::from(e));
    }
}

QCoro::Task<> CatalogController::changed()
{
    // The same drop and reload that end write_, without a request of its own.
    Scoped::remove<RepairLookups>();
    co_await load();
}

QCoro::Task<bool> CatalogController::save(Type type, std::optional<CatalogItem> item, std::optional<int> device,
                                          std::optional<int> brand, std::optional<QString> icon)
{
    // With no dialog to ask through, the save ends like a cancelled one.
    if (!ask.name)
        co_return false;
    QPointer<CatalogController> self(this);
    const QString current = item ? item->name : QString();
    const std::optional<QString> asked = co_await ask.name(type, current);
    if (!self || !asked)
        co_return false;
    const QString name = asked->trimmed();
    // A name of blanks alone is dropped without a request or a notice.
    if (name.isEmpty())
        co_return false;
    // The pointer into `item` is used only during this call, and `item` itself lives in the
    // coroutine's frame.
    Json body = saveBody(type, item ? &*item : nullptr, name, device, brand, icon);
    co_return co_await write_(QStringLiteral("categories_save"), std::move(body), tx(QStringLiteral("common.saved")));
}

QCoro::Task<bool> CatalogController::toggle(Type type, CatalogItem item)
{
    // The wanted status is sent, not a request to flip it, so the result depends on the item as
    // the caller saw it.
    const QString status = item.isPublic() ? kDraft : kPublic;
    Json body{{"type", CatalogItem::typeName(type).toStdString()}, {"id", item.id}, {"status", status.toStdString()}};
    co_return co_await write_(QStringLiteral("categories_toggle"), std::move(body), std::nullopt);
}

QCoro::Task<bool> CatalogController::remove(Type type, CatalogItem item)
{
    if (!ask.confirmDelete)
        co_return false;
    QPointer<CatalogController> self(this);
    const bool yes = co_await ask.confirmDelete(item.name);
    if (!self || !yes)
        co_return false;
    Json body{{"type", CatalogItem::typeName(type).toStdString()}, {"id", item.id}};
    co_return co_await write_(QStringLiteral("categories_delete"), std::move(body),
                              tx(QStringLiteral("common.deleted")));
}

// The arguments come by value because the coroutine outlives the call expression, and references
// to temporaries could dangle after a suspension.
QCoro::Task<bool> CatalogController::write_(QString endpoint, Json body, std::optional<QString> success)
{
    QPointer<CatalogController> self(this);
    try {
        auto request = ApiClient::I().post(endpoint, std::move(body));
        co_await request;
    } catch (const std::exception& e) {
        // A refused write leaves both the cached lookups and the answer as they were.
        Notices::error(ApiException::messageOf(e));
        co_return false;
    }
    if (success)
        Notices::success(*success);
    // Also when the page has gone meanwhile: the next repair form must not offer the old catalogue.
    Scoped::remove<RepairLookups>();
    // load() keeps a failed request in `error`, so the write still counts as done when only the
    // reload fails.
    if (self)
        co_await self->load();
    co_return true;
}
