/*
 * Loads the switch map, keeps the edits made to it and posts the whole map back. An answer is
 * parsed into a FieldSettings record, a moved switch changes that record and marks it dirty, and a
 * save sends the map as it stood when the save began. Both requests are coroutines that can
 * outlive the controller, so after waiting they check a guarded pointer before touching its
 * members.
 */
#include "features/settings/repair_form/fields_settings_controller.h"

#include "features/settings/repair_form/answer_load.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/settings/repair_form/form_changed.h"

#include <QPointer>

namespace {

const QString kEndpoint = QStringLiteral("settings_fields");

} // namespace

FieldSettings FieldSettings::from(const Json& answer)
{
    FieldSettings out;
    // `items()` refers to the Json it is called on, so each map is held in a named local while its
    // loop runs.
    const Json fields = JsonRead::mapv(answer, "fields");
    for (const auto& [key, value] : fields.items())
        out.fields.append({QString::fromStdString(key), value.is_boolean() && value.get<bool>()});
    const Json labels = JsonRead::mapv(answer, "labels");
    for (const auto& [key, value] : labels.items()) {
        // A null label is left out, so `title` falls back to the key.
        if (!value.is_null())
            out.labels.insert(QString::fromStdString(key), JsonRead::text(value));
    }
    const Json groups = JsonRead::mapv(answer, "groups");
    const Json groupLabels = JsonRead::mapv(answer, "group_labels");
    if (groups.empty()) {
        FieldSection all{QStringLiteral("fields"), QString(), {}};
        for (const auto& [key, on] : out.fields)
            all.keys << key;
        out.sections << all;
        return out;
    }
    for (const auto& [group, items] : groups.items()) {
        FieldSection section{QString::fromStdString(group), JsonRead::str(groupLabels, group), {}};
        if (items.is_array()) {
            for (const Json& item : items) {
                const QString key = JsonRead::text(item);
                // A grouped key without a switch is dropped here. A switch that no group names
                // gets no row when there are groups, yet stays in `fields` and is still sent by
                // `body`.
                if (out.has(key))
                    section.keys << key;
            }
        }
        out.sections << section;
    }
    return out;
}

bool FieldSettings::has(const QString& key) const
{
    for (const auto& [k, on] : fields) {
        if (k == key)
            return true;
    }
    return false;
}

bool FieldSettings::isOn(const QString& key) const
{
    for (const auto& [k, on] : fields) {
        if (k == key)
            return on;
    }
    return false;
}

QString FieldSettings::title(const QString& key) const
{
    return labels.value(key, key);
}

bool FieldSettings::set(const QString& key, bool on)
{
    for (auto& [k, value] : fields) {
        if (k == key) {
            value = on;
            return true;
        }
    }
    return false;
}

Json FieldSettings::body() const
{
    // Starts as an object so that an empty map is sent as {} and not as null.
    Json map = Json::object();
    for (const auto& [key, on] : fields)
        map[key.toStdString()] = on;
    return Json{{"fields", map}};
}

FieldsSettingsController::FieldsSettingsController(QObject* parent) : Controller(parent) {}

FieldsSettingsController::~FieldsSettingsController() = default;

void FieldsSettingsController::onInit()
{
    // The labels are the service's, in the language the request names: a new language reads them
    // again.
    connect(&Translation::instance(), &Translation::languageChanged, this, [this] {
        if (settings.get())
            detached(load());
    });
    detached(load());
}

QCoro::Task<> FieldsSettingsController::load()
{
    return loadAnswer(this, kEndpoint, &FieldsSettingsController::generation_, &FieldsSettingsController::settings,
                      &FieldsSettingsController::error, [this](const Json& answer) {
                          // From the second load on, the answer supplies the keys, labels and
                          // sections, while a key already held keeps its position: with notes held
                          // off, an answer saying on leaves it off. A held key that the answer no
                          // longer has is skipped, as `set` finds nothing to change.
                          FieldSettings fresh = FieldSettings::from(answer);
                          // A switch moved here and not yet saved stays as it was moved.
                          if (const std::optional<FieldSettings>& held = settings.get()) {
                              for (const auto& [key, on] : held->fields)
                                  fresh.set(key, on);
                          }
                          return fresh;
                      });
}

void FieldsSettingsController::setField(const QString& key, bool on)
{
    if (!settings.get())
        return;
    bool known = false;
    // The check above makes `s->` valid. An unknown key leaves dirty and the edit count alone.
    settings.update([&](std::optional<FieldSettings>& s) { known = s->set(key, on); });
    if (!known)
        return;
    ++edits_;
    dirty.set(true);
}

QCoro::Task<> FieldsSettingsController::save()
{
    if (saving.get() || !settings.get())
        co_return;
    QPointer<FieldsSettingsController> self(this);
    saving.set(true);
    // Compared after the requests to spot a switch moved meanwhile: 3 at the start and 4 now means
    // the posted body is out of date, so dirty stays set.
    const int edits = edits_;
    const Json body = settings.get()->body();
    bool posted = false;
    try {
        auto post = ApiClient::I().post(kEndpoint, body);
        co_await post;
        // If the profile refresh fails after this, the error is still reported and dirty stays
        // set, so the map can be saved again.
        posted = true;
        if (SessionService* session = SessionService::I()) {
            auto refresh = session->refreshMe();
            co_await refresh;
        }
        formChanged();
        Notices::success(tx(QStringLiteral("common.saved")));
        // A switch moved while the save ran is still to be saved.
        if (self && edits == edits_)
            dirty.set(false);
    } catch (const std::exception& e) {
        // The service holds the new switches even when the profile could not follow: the form's
        // lookups must not keep the old ones.
        if (posted)
            formChanged();
        Notices::error(ApiException::messageOf(e));
    }
    if (self)
        saving.set(false);
}
