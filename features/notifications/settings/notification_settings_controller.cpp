/*
 * Loads the notification settings, holds the user's edits and sends them back. The answers of a
 * load and of a save both pass through apply_, which replaces the observable fields and clears the
 * dirty flag; the edit methods change mute or store and set it. Each request is a coroutine that
 * can outlive the controller, so the members are touched after a wait only while a guarded pointer
 * still finds it.
 */
#include "features/notifications/settings/notification_settings_controller.h"

#include "core/api/api_client.h"
#include "core/push/push_service.h"
#include "core/session/device_identity.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"

#include <QPointer>

namespace {

// Keeps the order of the answer's list. T needs a static from(const Json&), as NotificationType
// and NamedKey have.
template <class T>
QList<T> recordsOf(const Json& answer, const char* key)
{
    QList<T> out;
    for (const Json& item : JsonRead::listv(answer, key))
        out.append(T::from(item));
    return out;
}

// The text forms of a list's elements; none when it is not a list.
QStringList textsOf(const Json& list)
{
    QStringList out;
    if (!list.is_array())
        return out;
    for (const Json& v : list)
        out.append(JsonRead::text(v));
    return out;
}

// The way back from textsOf. The texts go in as UTF-8, the encoding the JSON library expects of
// its strings.
Json textList(const QStringList& texts)
{
    Json out = Json::array();
    for (const QString& t : texts)
        out.push_back(t.toStdString());
    return out;
}

} // namespace

NotificationSettingsController::NotificationSettingsController(QObject* parent) : Controller(parent) {}

NotificationSettingsController::~NotificationSettingsController() = default;

void NotificationSettingsController::onInit()
{
    detached(load());
    // The label does not depend on the service's answer, so it is set without waiting for the
    // load.
    deviceLabel = DeviceIdentity::label();
}

QCoro::Task<> NotificationSettingsController::load()
{
    // True only while there are no types to show, so a reload keeps the present sections on screen
    // instead of going back to the skeleton.
    loading = types.get().isEmpty();
    error = std::nullopt;
    QPointer<NotificationSettingsController> self(this);
    try {
        const QString endpoint = QStringLiteral("notifications_settings");
        const Json answer = co_await ApiClient::I().get(endpoint);
        // The controller may be gone by the time the answer arrives; nothing of it may be touched
        // before this check.
        if (!self)
            co_return;
        apply_(answer);
    } catch (const ApiException& e) {
        if (self)
            error = e;
    }
    if (self)
        loading = false;
}

void NotificationSettingsController::apply_(const Json& answer)
{
    types = recordsOf<NotificationType>(answer, "types");
    roles = recordsOf<NamedKey>(answer, "roles");
    groups = recordsOf<NamedKey>(answer, "groups");
    canEditStore = JsonRead::boolv(answer, "can_edit_store");
    // Rules are rebuilt rather than taken as they come: a value that is not an object is dropped,
    // and role lists become texts, so that they can be compared with the role keys.
    Json rules = Json::object();
    const Json given = JsonRead::mapv(answer, "store");
    for (const auto& [type, value] : given.items()) {
        if (!value.is_object())
            continue;
        Json copy = value;
        if (copy.contains("roles") && copy["roles"].is_array())
            copy["roles"] = textList(textsOf(copy["roles"]));
        rules[type] = std::move(copy);
    }
    store = std::move(rules);
    QStringList muted;
    // A repeated key is kept once, at its first place: a, b, a becomes a, b.
    for (const QString& key : textsOf(answer.is_object() && answer.contains("mute") ? answer["mute"] : Json()))
        if (!muted.contains(key))
            muted.append(key);
    mute = muted;
    if (PushService* push = PushService::I())
        push->pushServer.set(JsonRead::boolv(answer, "push_server"));
    // Cleared last, once the fields hold what the service answered and nothing is left to save.
    dirty = false;
}

// The switch says "receive" while the list holds what is muted, so on removes the key and off adds
// it, once.
void NotificationSettingsController::toggleMine(const QString& type, bool on)
{
    QStringList muted = mute.get();
    if (on)
        muted.removeAll(type);
    else if (!muted.contains(type))
        muted.append(type);
    mute = muted;
    dirty = true;
}

Json NotificationSettingsController::rule(const QString& type) const
{
    const Json& rules = store.get();
    const std::string key = type.toStdString();
    // Checked before indexing, since a const object must not be indexed by an absent key. The
    // caller gets a copy and can change it without touching the store.
    return rules.contains(key) && rules[key].is_object() ? rules[key] : Json::object();
}

// Changes one key and keeps the rest of the rule: {on, roles} given "tech" becomes {on, roles,
// tech}. The whole object is then set anew, which is how listeners of store hear of the edit. A
// type without a rule starts from an empty one.
void NotificationSettingsController::setStore(const QString& type, const std::string& key, const Json& value)
{
    Json r = rule(type);
    r[key] = value;
    Json rules = store.get();
    rules[type.toStdString()] = std::move(r);
    store = std::move(rules);
    dirty = true;
}

// With roles a and b chosen, toggling b leaves a, and toggling c gives a, b, c. Goes through
// setStore, which also marks the edit unsaved.
void NotificationSettingsController::toggleRole(const QString& type, const QString& role)
{
    const Json r = rule(type);
    QStringList chosen = textsOf(r.contains("roles") ? r["roles"] : Json());
    if (chosen.contains(role))
        chosen.removeAll(role);
    else
        chosen.append(role);
    setStore(type, "roles", textList(chosen));
}

Json NotificationSettingsController::saveValues() const
{
    Json values = Json::object();
    values["mute"] = textList(mute.get());
    // The shop-wide rules are sent only by those who may edit them; for others the key is left out
    // altogether.
    if (canEditStore.get()) {
        Json rules = Json::object();
        for (const auto& [type, r] : store.get().items()) {
            Json out = Json::object();
            // Truth values go out as 1 or 0. "on" is written even when the rule lacks it, while
            // roles and tech go only if present: {roles: [a]} is sent as {on: 0, roles: [a]}.
            out["on"] = JsonRead::boolv(r, "on") ? 1 : 0;
            if (r.contains("roles"))
                out["roles"] = r["roles"];
            if (r.contains("tech"))
                out["tech"] = JsonRead::boolv(r, "tech") ? 1 : 0;
            rules[type] = std::move(out);
        }
        values["store"] = std::move(rules);
    }
    return values;
}

QCoro::Task<> NotificationSettingsController::save()
{
    saving = true;
    QPointer<NotificationSettingsController> self(this);
    try {
        const QString endpoint = QStringLiteral("notifications_settings");
        const Json answer = co_await ApiClient::I().post(endpoint, saveValues());
        // The answer replaces the edits, so the page shows what the service kept. On a failure
        // this is skipped and dirty stays set.
        if (self)
            apply_(answer);
        Notices::success(tx(QStringLiteral("notif.saved")));
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    }
    if (self)
        saving = false;
}

QCoro::Task<> NotificationSettingsController::test()
{
    testing = true;
    QPointer<NotificationSettingsController> self(this);
    try {
        const QString endpoint = QStringLiteral("notifications_test");
        const Json answer = co_await ApiClient::I().post(endpoint);
        PushService* push = PushService::I();
        // Raised after each answered test, before its result is looked at, so listeners of the
        // tick react whatever the outcome.
        if (push)
            push->refreshTick.set(push->refreshTick.get() + 1);
        const bool cloud = push && push->fcmActive.get();
        // The cases run from the least to the most that worked. With a push server but sent at 0,
        // the service's error is shown only if cloud push is active here; otherwise the notice
        // speaks of the in-app way. One or more sent is a success.
        if (!JsonRead::boolv(answer, "push_server"))
            Notices::info(tx(QStringLiteral("notif.test_inapp")));
        else if (JsonRead::intv(answer, "sent") < 1)
            Notices::info(cloud ? tx(QStringLiteral("notif.test_failed")) + QLatin1Char(' ')
                                      + JsonRead::str(answer, "error")
                                : tx(QStringLiteral("notif.test_inapp")));
        else
            Notices::success(tx(QStringLiteral("notif.test_sent")));
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    }
    if (self)
        testing = false;
}
