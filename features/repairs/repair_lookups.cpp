/*
 * Loads the repair form's choices and serves them from memory. ensure() answers from `form`, joins
 * `inFlight_` or starts fetch_(), which fills the request, clears `inFlight_` and wakes the
 * waiters. The getters read `form` through current_() and start no request, so their values are
 * empty or default until an ensure() has succeeded.
 */
#include "features/repairs/repair_lookups.h"

#include "core/api/api_client.h"
#include "core/data/scoped.h"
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
    // The local pointer keeps the request alive for this waiter after fetch_() has cleared
    // `inFlight_`.
    std::shared_ptr<LookupRequest> request = inFlight_;
    if (!request) {
        request = std::make_shared<LookupRequest>();
        inFlight_ = request;
        fetch_(request);
    }
    // A finished request does not signal again, so waiting on one would never end.
    if (!request->done)
        co_await qCoro(request.get(), &LookupRequest::finished);
    if (request->error)
        throw *request->error;
    // A copy: QCoro moves from an lvalue given to co_return, and the other waiters read the same answer.
    Json answer = request->answer;
    co_return answer;
}

QCoro::Task<> RepairLookups::fetch_(std::shared_ptr<LookupRequest> request)
{
    // The controller may be destroyed during the request; the answer still reaches the waiters
    // through `request`.
    QPointer<RepairLookups> self(this);
    try {
        request->answer = co_await ApiClient::I().get(QStringLiteral("lookup_repair_form"));
        if (self)
            form = request->answer;
    } catch (const std::exception& e) {
        // Nobody awaits fetch_(), so the error is kept for ensure() to throw to each waiter.
        request->error = ApiException::from(e);
    }
    // Cleared before the signal: a waiter that resumes and forces a reload then starts a new
    // request instead of joining this ended one.
    if (self && inFlight_ == request)
        inFlight_.reset();
    request->done = true;
    Q_EMIT request->finished();
}

const Json& RepairLookups::current_() const
{
    // Static, so the returned reference stays valid; an answer that is not an object also reads as
    // empty.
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
    const Json fields = fieldShow();
    const auto it = fields.find(key.toStdString());
    // A missing key, null or 0 still shows the field.
    return !(it != fields.end() && it->is_boolean() && !it->get<bool>());
}
