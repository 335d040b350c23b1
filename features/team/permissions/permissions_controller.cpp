/*
 * Holds the permission matrix between the server and the page. A load passes the answer through
 * read(), which checks it before a field is touched, then fills the observable fields; edits go
 * into the same matrix or scope and raise dirty; save() posts what body() builds from them. keys,
 * matrix and scope are set before loaded, since the page builds its rows as soon as loaded
 * changes. load() and save() are coroutines, so after a wait they check that the controller still
 * lives before touching a member again.
 */
#include "features/team/permissions/permissions_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/team/model/team_roles.h"

#include <QPointer>

namespace {

struct Applied {
    QStringList keys;
    Json matrix = Json::object();
    std::optional<QString> scope;
};

// The answer read whole, or the failure that holds the page back: keys that are no list, or a role
// whose permissions are no object.
Applied read(const Json& answer)
{
    const Json keys = answer.is_object() ? answer.value("keys", Json()) : Json();
    // An answer that is no object, or has no keys, ends up as null here and is refused too.
    if (!keys.is_array())
        throw ApiException(ApiException::kInvalidResponse);
    Applied out;
    for (const Json& key : keys)
        out.keys << JsonRead::text(key);
    const Json matrix = JsonRead::mapv(answer, "matrix");
    for (auto role = matrix.begin(); role != matrix.end(); ++role) {
        if (!role.value().is_object())
            throw ApiException(ApiException::kInvalidResponse);
        Json values = Json::object();
        // The type is tested before get<bool>(), which throws on other types. So {"sales": true,
        // "debts": 1} is held as sales true and debts false, and is saved that way.
        for (auto v = role.value().begin(); v != role.value().end(); ++v)
            values[v.key()] = v.value().is_boolean() && v.value().get<bool>();
        out.matrix[role.key()] = values;
    }
    if (answer.contains("repairs_scope") && answer["repairs_scope"].is_string())
        out.scope = QString::fromStdString(answer["repairs_scope"].get<std::string>());
    return out;
}

} // namespace

const QStringList& PermissionsController::columns()
{
    static const QStringList roles{QString::fromLatin1(TeamRoles::kCashier),
                                   QString::fromLatin1(TeamRoles::kTechnician)};
    return roles;
}

const QStringList& PermissionsController::scopes()
{
    static const QStringList values{QStringLiteral("own"), QStringLiteral("view"), QStringLiteral("all")};
    return values;
}

PermissionsController::PermissionsController(QObject* parent) : Controller(parent) {}

PermissionsController::~PermissionsController() = default;

void PermissionsController::onInit()
{
    detached(load());
}

bool PermissionsController::value(const QString& role, const QString& key) const
{
    const Json& m = matrix.get();
    const std::string r = role.toStdString();
    const std::string k = key.toStdString();
    // Each contains() guards the lookup after it: operator[] on a const Json must not be given a
    // missing key.
    return m.contains(r) && m[r].contains(k) && m[r][k] == true;
}

void PermissionsController::setValue(const QString& role, const QString& key, bool on)
{
    matrix.update([&](Json& m) {
        const std::string r = role.toStdString();
        if (!m.contains(r))
            m[r] = Json::object();
        m[r][key.toStdString()] = on;
    });
    dirty = true;
}

void PermissionsController::setScope(const QString& value)
{
    scope = value;
    dirty = true;
}

QCoro::Task<> PermissionsController::load()
{
    // With two loads under way the first holds 1 and the second 2; generation_ is then 2, so the
    // first answer or failure is dropped whichever arrives first. self is tested before
    // generation_, which could not be read on a destroyed controller.
    const int generation = ++generation_;
    QPointer<PermissionsController> self(this);
    try {
        const Json answer = co_await ApiClient::I().get(QStringLiteral("settings_permissions"));
        if (!self || generation != generation_)
            co_return;
        Applied applied = read(answer);
        keys = std::move(applied.keys);
        matrix = std::move(applied.matrix);
        scope = std::move(applied.scope);
        dirty = false;
        loaded = true;
    } catch (...) {
        if (!self || generation != generation_)
            co_return;
        error = std::current_exception();
    }
}

Json PermissionsController::body() const
{
    Json b{{"matrix", matrix.get()}};
    if (scope.get())
        b["repairs_scope"] = scope.get()->toStdString();
    return b;
}

QCoro::Task<> PermissionsController::save()
{
    // Before a load has succeeded the matrix is an empty object, and posting it would send no role
    // at all.
    if (busy.get() || !loaded.get())
        co_return;
    QPointer<PermissionsController> self(this);
    busy = true;
    std::optional<QString> failure;
    try {
        co_await ApiClient::I().post(QStringLiteral("settings_permissions"), body());
        // The signed-in account's own rights follow what was stored.
        if (SessionService* session = SessionService::I())
            co_await session->refreshMe();
    } catch (const std::exception& e) {
        failure = ApiException::messageOf(e);
    } catch (...) {
        failure = ApiException::errorText(ApiException::kGeneric);
    }
    // The notice comes before the self test, so the user hears the outcome even when the page has
    // gone.
    if (!failure)
        Notices::success(tx(QStringLiteral("common.saved")));
    else
        Notices::error(*failure);
    if (!self)
        co_return;
    if (!failure)
        dirty = false;
    busy = false;
}
