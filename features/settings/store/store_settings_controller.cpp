/*
 * Loads the shop's record and the country list, holds the form's values and sends them back.
 * load() copies the record into the form's values and publishes data last, which is what a page
 * waits for. save() checks the name and the form, sends body() with or without a logo file,
 * refreshes the session and then loads again, so that the form ends up with what the service
 * stored. The coroutines can outlive the controller, so after each wait they test a guarded
 * pointer before touching a member.
 */
#include "features/settings/store/store_settings_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/repairs/repairs.h"

#include <QFile>
#include <QPointer>

namespace {

const QString kUpdate = QStringLiteral("settings_update");

} // namespace

// The values are matched to the members by position, so a change of the struct's member order has
// to be repeated here.
StoreCountry StoreCountry::from(const Json& country)
{
    return StoreCountry{int(JsonRead::intv(country, "id")), JsonRead::str(country, "name"),
                        JsonRead::str(country, "calling_code"), JsonRead::str(country, "flag"),
                        JsonRead::str(country, "code")};
}

StoreRecord StoreRecord::from(const Json& answer)
{
    const Json store = JsonRead::mapv(answer, "store");
    StoreRecord r;
    r.name = JsonRead::str(store, "name");
    r.phone = JsonRead::str(store, "phone");
    r.email = JsonRead::str(store, "email");
    r.city = JsonRead::str(store, "city");
    r.address = JsonRead::str(store, "address");
    r.country = int(JsonRead::intv(store, "country"));
    r.currency = JsonRead::str(store, "currency");
    r.logoUrl = JsonRead::str(store, "logo_url");
    r.slug = JsonRead::str(store, "slug");
    // The currencies stand beside the store object in the answer, not inside it. Without such a
    // list the record's currencies stay empty.
    if (answer.is_object() && answer.contains("currencies") && answer["currencies"].is_array()) {
        for (const Json& code : answer["currencies"])
            r.currencies << JsonRead::text(code);
    }
    return r;
}

// Keeps the shop's own currency selectable: with USD and EUR offered and GBP current, the result
// is GBP, USD, EUR; with EUR current, the offered list comes back unchanged.
QStringList currencyChoices(const QStringList& offered, const QString& current)
{
    QStringList codes = offered;
    if (!current.isEmpty() && !codes.contains(current))
        codes.prepend(current);
    return codes;
}

StoreSettingsController::StoreSettingsController(QObject* parent) : Controller(parent) {}

StoreSettingsController::~StoreSettingsController() = default;

void StoreSettingsController::onInit()
{
    detached(load());
}

std::optional<StoreCountry> StoreSettingsController::chosenCountry() const
{
    // 0 stands for no choice, so it matches nothing, not even a list entry whose id is 0.
    for (const StoreCountry& c : countries.get())
        if (country.get() != 0 && c.id == country.get())
            return c;
    return std::nullopt;
}

QStringList StoreSettingsController::currencyCodes() const
{
    const std::optional<StoreRecord>& record = data.get();
    return currencyChoices(record ? record->currencies : QStringList(), currency.get());
}

Json StoreSettingsController::body() const
{
    Json values = Json::object();
    values["name"] = name.get().trimmed().toStdString();
    values["phone"] = phone.get().trimmed().toStdString();
    values["email"] = email.get().trimmed().toStdString();
    values["city"] = city.get().trimmed().toStdString();
    values["address"] = address.get().trimmed().toStdString();
    values["currency"] = currency.get().toStdString();
    // With no country chosen the key is left out rather than sent as 0.
    if (country.get() != 0)
        values["country"] = country.get();
    return values;
}

QCoro::Task<> StoreSettingsController::load()
{
    // Numbers this load so that only the newest one may write: if a second load starts while the
    // first waits, generation_ becomes 2, and the first, holding 1, drops its answer or its error.
    const int asked = ++generation_;
    QPointer<StoreSettingsController> self(this);
    try {
        // Both asked at once; the load waits for both.
        auto shop = ApiClient::I().get(QStringLiteral("settings_get"));
        auto list = ApiClient::I().get(QStringLiteral("lookup_countries"));
        const Json answer = co_await shop;
        const Json countryAnswer = co_await list;
        if (!self || asked != generation_)
            co_return;
        const StoreRecord record = StoreRecord::from(answer);
        QList<StoreCountry> found;
        if (countryAnswer.is_object() && countryAnswer.contains("data") && countryAnswer["data"].is_array()) {
            for (const Json& c : countryAnswer["data"])
                if (c.is_object())
                    found << StoreCountry::from(c);
        }
        // The form's values and the countries are set before data, because a listener of data may
        // build the form at once and look up the chosen country in the list.
        name.set(record.name);
        phone.set(record.phone);
        email.set(record.email);
        city.set(record.city);
        address.set(record.address);
        country.set(record.country);
        currency.set(record.currency);
        error.set(nullptr);
        countries.set(found);
        data.set(record);
    } catch (...) {
        if (!self || asked != generation_)
            co_return;
        error.set(std::current_exception());
    }
}

QCoro::Task<> StoreSettingsController::pickLogo()
{
    QPointer<StoreSettingsController> self(this);
    auto picking = pickRepairPhoto(PhotoSize{kLogoSide, kLogoQuality});
    const std::optional<QString> path = co_await picking;
    if (!self || !path)
        co_return;
    // An earlier pick that was never saved is deleted here, as the new path replaces the only
    // record of it.
    if (const std::optional<QString>& old = logo.get())
        QFile::remove(*old);
    logo.set(path);
}

QCoro::Task<> StoreSettingsController::save()
{
    if (saving.get())
        co_return;
    nameError.set(std::nullopt);
    if (name.get().trimmed().isEmpty()) {
        nameError.set(tx(QStringLiteral("val.required")));
        co_return;
    }
    // The form key is checked only once a form is bound to it, so a save also works without a
    // page.
    if (formKey.isBuilt() && !formKey.validate())
        co_return;
    QPointer<StoreSettingsController> self(this);
    saving.set(true);
    // Taken once, so that the file sent and the file deleted afterwards are the same even if logo
    // changes during the wait.
    const std::optional<QString> picked = logo.get();
    try {
        if (picked) {
            auto sending = ApiClient::I().upload(kUpdate, *picked, QStringLiteral("logo"), body());
            co_await sending;
        } else {
            auto sending = ApiClient::I().post(kUpdate, body());
            co_await sending;
        }
        if (SessionService* session = SessionService::I()) {
            auto refresh = session->refreshMe();
            co_await refresh;
        }
    } catch (const std::exception& e) {
        // On a failure the picked logo and the form's values stay, so the user can press save
        // again.
        Notices::error(ApiException::messageOf(e));
        if (self)
            saving.set(false);
        co_return;
    } catch (...) {
        Notices::error(tx(QStringLiteral("err.generic")));
        if (self)
            saving.set(false);
        co_return;
    }
    Notices::success(tx(QStringLiteral("common.saved")));
    if (!self)
        co_return;
    if (picked)
        QFile::remove(*picked);
    logo.set(std::nullopt);
    saving.set(false);
    Q_EMIT saved();
    detached(load());
}
