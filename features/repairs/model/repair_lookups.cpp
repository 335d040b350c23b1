/*
 * Loads the form's choices and keeps them for later calls. ensure() hands its callers one shared
 * LookupRequest, fetch_() fills it and puts a good answer in form, and the getters read form
 * through current_(), so before the first answer they see an empty object. Brands and models live
 * in their own hashes instead. A quick add looks for the name, posts it, then appends the new item
 * to the cached list so that no refetch is needed. Coroutines that touch members after a wait hold
 * a QPointer, because the instance may be gone by then.
 */
#include "features/repairs/model/repair_lookups.h"

#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/utils/json_read.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>

RepairLookups::RepairLookups(QObject* parent) : Controller(parent) {}

RepairLookups::~RepairLookups() = default;

RepairLookups* RepairLookups::I()
{
    return Scoped::put<RepairLookups>([] { return std::make_unique<RepairLookups>(); });
}

QCoro::Task<Json> RepairLookups::ensure(bool force)
{
    if (!force && form.get())
        co_return *form.get();
    std::shared_ptr<LookupRequest> request = inFlight_;
    if (!request) {
        request = std::make_shared<LookupRequest>();
        // Set before fetch_(), which runs at once up to its first wait: should it finish right
        // there, its own reset of inFlight_ would otherwise be undone.
        inFlight_ = request;
        fetch_(request);
    }
    // A request that is already done has emitted its signal, so waiting for it would never end.
    if (!request->done)
        co_await qCoro(request.get(), &LookupRequest::finished);
    if (request->error)
        throw *request->error;
    // A copy: QCoro moves from an lvalue given to co_return, and the other waiters read the same answer.
    Json answer = request->answer;
    co_return answer;
}

// ensure() does not await this task, so a failure is left in the request for each waiter to throw.
// The form cached earlier then stays as it was.
QCoro::Task<> RepairLookups::fetch_(std::shared_ptr<LookupRequest> request)
{
    QPointer<RepairLookups> self(this);
    try {
        request->answer = co_await ApiClient::I().get(QStringLiteral("lookup_repair_form"));
        if (self)
            form = request->answer;
    } catch (const std::exception& e) {
        request->error = ApiException::from(e);
    }
    // Cleared before finished(), so that a woken waiter calling ensure(true) starts a new request
    // instead of joining this ended one.
    if (self && inFlight_ == request)
        inFlight_.reset();
    request->done = true;
    Q_EMIT request->finished();
}

const Json& RepairLookups::current_() const
{
    // Static because a reference to it is returned. It also replaces an answer that is not an
    // object, so the getters need no check of their own.
    static const Json empty = Json::object();
    return form.get() && form.get()->is_object() ? *form.get() : empty;
}

QList<Json> RepairLookups::devices() const
{
    return JsonRead::listv(current_(), "devices");
}

QList<Json> RepairLookups::faultTypes() const
{
    return JsonRead::listv(current_(), "fault_types");
}

QList<Json> RepairLookups::accessories() const
{
    return JsonRead::listv(current_(), "accessories");
}

QList<Json> RepairLookups::technicians() const
{
    return JsonRead::listv(current_(), "technicians");
}

Json RepairLookups::fieldShow() const
{
    return JsonRead::mapv(current_(), "field_show");
}

bool RepairLookups::presetsEnabled() const
{
    return JsonRead::boolv(current_(), "fault_presets_enabled");
}

QString RepairLookups::defaultDueAt() const
{
    return JsonRead::str(current_(), "default_due_at");
}

QString RepairLookups::callingCode() const
{
    return JsonRead::str(current_(), "calling_code");
}

QString RepairLookups::currency() const
{
    return JsonRead::str(current_(), "currency");
}

bool RepairLookups::show(const QString& key) const
{
    // One copy serves both find() and end(), as fieldShow() gives a new one on each call. With
    // "serial" false that field is hidden; 0, null or no entry shows it.
    const Json fields = fieldShow();
    const auto it = fields.find(key.toStdString());
    return !(it != fields.end() && it->is_boolean() && !it->get<bool>());
}

QCoro::Task<QList<Json>> RepairLookups::brands(int deviceId)
{
    if (const auto it = brandsByDevice_.constFind(deviceId); it != brandsByDevice_.constEnd())
        co_return *it;
    QPointer<RepairLookups> self(this);
    auto request = ApiClient::I().get(QStringLiteral("lookup_brands"), Json{{"device", deviceId}});
    const Json answer = co_await request;
    QList<Json> list = JsonRead::listv(answer, "data");
    // Deleted meanwhile (the catalogue changed): the answer still serves the caller, uncached.
    if (self)
        self->brandsByDevice_.insert(deviceId, list);
    co_return list;
}

QCoro::Task<QList<Json>> RepairLookups::models(int brandId)
{
    if (const auto it = modelsByBrand_.constFind(brandId); it != modelsByBrand_.constEnd())
        co_return *it;
    QPointer<RepairLookups> self(this);
    auto request = ApiClient::I().get(QStringLiteral("lookup_models"), Json{{"brand", brandId}});
    const Json answer = co_await request;
    QList<Json> list = JsonRead::listv(answer, "data");
    if (self)
        self->modelsByBrand_.insert(brandId, list);
    co_return list;
}

// Unlike brands() this caches nothing, so each call sends a request.
QCoro::Task<QList<Json>> RepairLookups::customers(QString query)
{
    auto request = ApiClient::I().get(QStringLiteral("customers_search"), Json{{"q", query.toStdString()}});
    const Json answer = co_await request;
    co_return JsonRead::listv(answer, "data");
}

QCoro::Task<QList<Json>> RepairLookups::presets(QString query)
{
    auto request = ApiClient::I().get(QStringLiteral("lookup_fault_presets"), Json{{"q", query.toStdString()}});
    const Json answer = co_await request;
    co_return JsonRead::listv(answer, "data");
}

std::optional<Json> RepairLookups::same(const QList<Json>& items, const char* key, const QString& name)
{
    // " iPhone " and "IPHONE" both become "iphone" and match; spaces inside the name still count.
    const QString wanted = name.trimmed().toLower();
    for (const Json& item : items) {
        if (JsonRead::str(item, key).trimmed().toLower() == wanted)
            return item;
    }
    return std::nullopt;
}

void RepairLookups::setFormList_(const char* key, const QList<Json>& list)
{
    // The copy keeps the form's other keys; only this list is replaced, and the whole is put back
    // in one assignment.
    Json copy = current_();
    Json array = Json::array();
    for (const Json& item : list)
        array.push_back(item);
    copy[key] = std::move(array);
    form = copy;
}

QCoro::Task<Json> RepairLookups::addDevice(QString name)
{
    // Matches against the cached form only. Nothing is loaded first, unlike in addBrand(), so
    // ensure() must have succeeded before a known device can be found here.
    if (auto found = same(devices(), "d_name", name))
        co_return *found;
    QPointer<RepairLookups> self(this);
    auto request = ApiClient::I().post(QStringLiteral("categories_save"),
                                       Json{{"type", "device"}, {"name", name.toStdString()}, {"status", "public"}});
    const Json answer = co_await request;
    // Only the id is read from the answer; the rest is built here under the key names of the
    // cached list.
    Json made = {{"d_id", JsonRead::intv(answer, "id")}, {"d_name", name.toStdString()}, {"icon_url", ""}};
    if (self) {
        // Read again after the wait, so that devices added meanwhile are kept.
        QList<Json> list = self->devices();
        list.append(made);
        self->setFormList_("devices", list);
    }
    co_return made;
}

QCoro::Task<Json> RepairLookups::addBrand(int deviceId, QString name)
{
    QPointer<RepairLookups> self(this);
    // Loads the device's brands when they are not cached, so the name is matched against the full
    // list and the insert below does not cache a list of one. If this load fails, nothing is
    // posted.
    QList<Json> list = co_await brands(deviceId);
    if (auto found = same(list, "b_name", name))
        co_return *found;
    auto request = ApiClient::I().post(
        QStringLiteral("categories_save"),
        Json{{"type", "brand"}, {"name", name.toStdString()}, {"device", deviceId}, {"status", "public"}});
    const Json answer = co_await request;
    Json made = {{"b_id", JsonRead::intv(answer, "id")}, {"b_name", name.toStdString()}};
    list.append(made);
    if (self)
        self->brandsByDevice_.insert(deviceId, list);
    co_return made;
}

// Works as addBrand() does. The name is matched within brandId only; deviceId just goes along in
// the request.
QCoro::Task<Json> RepairLookups::addModel(int deviceId, int brandId, QString name)
{
    QPointer<RepairLookups> self(this);
    QList<Json> list = co_await models(brandId);
    if (auto found = same(list, "m_name", name))
        co_return *found;
    auto request = ApiClient::I().post(QStringLiteral("categories_save"), Json{{"type", "model"},
                                                                               {"name", name.toStdString()},
                                                                               {"device", deviceId},
                                                                               {"brand", brandId},
                                                                               {"status", "public"}});
    const Json answer = co_await request;
    Json made = {{"m_id", JsonRead::intv(answer, "id")}, {"m_name", name.toStdString()}};
    list.append(made);
    if (self)
        self->modelsByBrand_.insert(brandId, list);
    co_return made;
}

QCoro::Task<QString> RepairLookups::addListItem(QString list, QString name)
{
    const bool fault = list == QLatin1String("fault");
    // A match gives the stored spelling: "screen" returns "Screen" if that is what the list holds.
    if (auto found = same(fault ? faultTypes() : accessories(), "name", name))
        co_return JsonRead::str(*found, "name");
    QPointer<RepairLookups> self(this);
    auto request =
        ApiClient::I().post(QStringLiteral("store_lists"),
                            Json{{"action", "add"}, {"list", list.toStdString()}, {"name", name.toStdString()}});
    const Json answer = co_await request;
    if (self) {
        QList<Json> items = fault ? self->faultTypes() : self->accessories();
        items.append(Json{{"id", JsonRead::intv(answer, "id")}, {"name", name.toStdString()}});
        self->setFormList_(fault ? "fault_types" : "accessories", items);
    }
    co_return name;
}

bool RepairLookups::canLists()
{
    const SessionService* session = SessionService::I();
    return session && session->role() == QLatin1String("admin");
}

bool RepairLookups::canCatalog()
{
    const SessionService* session = SessionService::I();
    if (!session)
        return false;
    const QString role = session->role();
    // An admin needs the "categories" permission as well; the role alone is enough only in
    // canLists().
    return (role == QLatin1String("admin") || role == QLatin1String("cashier"))
           && session->can(QStringLiteral("categories"));
}
