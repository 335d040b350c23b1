/*
 * Loads the fixed-price faults and posts adds and deletes to the same endpoint, reading the list
 * again after each success instead of editing it locally. An add holds busy from before the
 * request until the reload has ended, while a delete leaves busy alone and starts its reload
 * detached. Failures of either go to Notices and leave the list as it is. After each wait a
 * QPointer tells whether the controller still exists.
 */
#include "features/settings/repair_form/presets_settings_controller.h"

#include "features/settings/repair_form/answer_load.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"

#include <QPointer>

namespace {

const QString kEndpoint = QStringLiteral("fault_presets");

} // namespace

// A missing `preset_id`, or an item that is no object, gives a null id.
FaultPreset FaultPreset::from(const Json& item)
{
    return FaultPreset{item.is_object() && item.contains("preset_id") ? item["preset_id"] : Json(),
                       JsonRead::str(item, "title"), JsonRead::dbl(item, "cost"), JsonRead::str(item, "currency")};
}

PresetsSettingsController::PresetsSettingsController(QObject* parent) : Controller(parent) {}

PresetsSettingsController::~PresetsSettingsController() = default;

void PresetsSettingsController::onInit()
{
    detached(load());
}

// The answer carries the items under "data"; generation_ is handed to loadAnswer along with the
// two observables it fills.
QCoro::Task<> PresetsSettingsController::load()
{
    return loadAnswer(this, kEndpoint, &PresetsSettingsController::generation_, &PresetsSettingsController::presets,
                      &PresetsSettingsController::error, [](const Json& answer) {
                          QList<FaultPreset> list;
                          for (const Json& item : JsonRead::listv(answer, "data"))
                              list << FaultPreset::from(item);
                          return list;
                      });
}

QCoro::Task<> PresetsSettingsController::add(double amount)
{
    const QString name = title.get().trimmed();
    // busy is set before the request goes out, so a second press returns here and does not add the
    // fault twice.
    if (name.isEmpty() || busy.get())
        co_return;
    QPointer<PresetsSettingsController> self(this);
    busy.set(true);
    // Always a number with a fraction: 150 goes out as 150.0.
    Json values{{"action", "add"}, {"title", name.toStdString()}, {"cost", amount}};
    bool ok = false;
    try {
        auto post = ApiClient::I().post(kEndpoint, std::move(values));
        co_await post;
        ok = true;
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    }
    // The texts are cleared before `added` is emitted, so its listeners find them empty, and
    // before the reload, so they do not wait for it.
    if (ok && self) {
        title.set(QString());
        cost.set(QString());
        Q_EMIT added();
        auto reload = load();
        co_await reload;
    }
    if (self)
        busy.set(false);
}

QCoro::Task<> PresetsSettingsController::remove(FaultPreset preset)
{
    QPointer<PresetsSettingsController> self(this);
    try {
        auto post = ApiClient::I().post(kEndpoint, Json{{"action", "delete"}, {"id", preset.id}});
        co_await post;
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
        // Nothing was deleted, so there is nothing to read again.
        co_return;
    }
    if (self)
        detached(load());
}

// Without a session the result is empty, so callers must cope with a cost that has no currency.
QString PresetsSettingsController::currencyOf(const FaultPreset& preset)
{
    if (!preset.currency.isEmpty())
        return preset.currency;
    const SessionService* session = SessionService::I();
    return session ? session->currency() : QString();
}
