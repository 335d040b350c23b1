/*
 * Loads the shop's sales and receipt settings into observables and posts them back as one object.
 * load() fills the fields and raises loaded, which save() requires before it builds the request
 * with body(). A save also refreshes the session before it reports success.
 */
#include "features/settings/sales/sales_settings_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"

#include <QPointer>

namespace {

const QString kEndpoint = QStringLiteral("sales_settings");

} // namespace

ReceiptSettings ReceiptSettings::from(const Json& receipt)
{
    ReceiptSettings r;
    r.paper = JsonRead::str(receipt, "paper", QStringLiteral("roll_80"));
    r.footer = JsonRead::str(receipt, "footer");
    // Only an explicit false turns printing off. A missing key, a null or a value of another type,
    // such as 0, leaves it on.
    const bool off = receipt.is_object() && receipt.contains("auto_print") && receipt["auto_print"].is_boolean()
                     && !receipt["auto_print"].get<bool>();
    r.autoPrint = !off;
    return r;
}

SalesSettingsController::SalesSettingsController(QObject* parent) : Controller(parent) {}

SalesSettingsController::~SalesSettingsController() = default;

void SalesSettingsController::onInit()
{
    detached(load());
}

Json SalesSettingsController::body() const
{
    Json receipt = Json::object();
    receipt["paper"] = paper.get().toStdString();
    // Trimmed in the request only; the observable keeps the text as typed.
    receipt["footer"] = footer.get().trimmed().toStdString();
    receipt["auto_print"] = autoPrint.get();
    Json values = Json::object();
    values["enabled"] = enabled.get();
    values["receipt"] = receipt;
    return values;
}

QCoro::Task<> SalesSettingsController::load()
{
    // Numbers each load so that the newest wins. If a second starts while the first is waiting,
    // the first returns with asked 1 against generation_ 2 and is dropped, whether it succeeded or
    // failed.
    const int asked = ++generation_;
    QPointer<SalesSettingsController> self(this);
    try {
        auto request = ApiClient::I().get(kEndpoint);
        const Json answer = co_await request;
        if (!self || asked != generation_)
            co_return;
        const ReceiptSettings receipt = ReceiptSettings::from(JsonRead::mapv(answer, "receipt"));
        enabled.set(JsonRead::boolv(answer, "enabled"));
        paper.set(receipt.paper);
        autoPrint.set(receipt.autoPrint);
        footer.set(receipt.footer);
        error.set(nullptr);
        // Raised last, so whoever listens to it finds the fields already filled.
        loaded.set(true);
    } catch (...) {
        if (!self || asked != generation_)
            co_return;
        error.set(std::current_exception());
    }
}

QCoro::Task<> SalesSettingsController::save()
{
    // Before a load has gone through, the fields hold no values from the service, and posting them
    // would overwrite the shop's real settings.
    if (saving.get() || !loaded.get())
        co_return;
    QPointer<SalesSettingsController> self(this);
    saving.set(true);
    try {
        auto request = ApiClient::I().post(kEndpoint, body());
        co_await request;
        // Awaited inside the save, so saving stays true until the session is refreshed too.
        if (SessionService* session = SessionService::I()) {
            auto refresh = session->refreshMe();
            co_await refresh;
        }
        Notices::success(tx(QStringLiteral("common.saved")));
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    } catch (...) {
        Notices::error(tx(QStringLiteral("err.generic")));
    }
    if (self)
        saving.set(false);
}
