/*
 * Drives the sign-up form: loads its options, checks each step, sends the request and stores the
 * resulting session. next() validates the current step and then either advances or, on the review
 * step, starts submit(); a rejected request fills errors and sends the user back to the step that
 * holds them. Results are published through observable fields, so the order in which they are set
 * is the order in which listeners see them. Both requests are coroutines that can outlast the
 * controller, so they keep a QPointer to it and test it after the await.
 */
#include "features/auth/register_controller.h"

#include "core/api/api_client.h"
#include "core/format/validators.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"

#include <QPointer>

#include <stdexcept>

namespace {

// The country proposed for an interface language, or none.
QString countryForLanguage(const QString& language)
{
    if (language == QLatin1String("tr"))
        return QStringLiteral("TR");
    if (language == QLatin1String("de"))
        return QStringLiteral("DE");
    if (language == QLatin1String("fr"))
        return QStringLiteral("FR");
    // An empty string means no proposal, and defaultCountry_() then leaves the country unset.
    return {};
}

// Copies the array under key and throws if the array is missing or holds anything but objects,
// which loadOptions() turns into optionsError. An empty array is accepted and gives an empty list.
QList<Json> objectList(const Json& reply, const char* key)
{
    if (!reply.is_object() || !reply.contains(key) || !reply[key].is_array())
        throw std::runtime_error(std::string("lookup_signup: no list under ") + key);
    QList<Json> out;
    for (const Json& item : reply[key]) {
        if (!item.is_object())
            throw std::runtime_error(std::string("lookup_signup: an item of ") + key + " is not an object");
        out.append(item);
    }
    return out;
}

} // namespace

RegisterController::RegisterController(std::optional<QString> ref) : refCode(std::move(ref)) {}

RegisterController::~RegisterController() = default;

// A missing, null or empty "ref" all give nullopt, so submit() sends a null ref_code rather than
// an empty one.
std::optional<QString> RegisterController::refFromRoute(const Json& arguments)
{
    if (arguments.is_object() && arguments.contains("ref") && !arguments["ref"].is_null()) {
        const QString ref = JsonRead::str(arguments, "ref");
        if (!ref.isEmpty())
            return ref;
    }
    return std::nullopt;
}

void RegisterController::onInit()
{
    passwordSub_ = password.listen([this](const QString& text) { strength.set(passwordStrength(text)); });
    detached(loadOptions());
}

void RegisterController::onClose()
{
    // Cancelled before the fields are emptied, so that clearing the password does not compute a
    // strength once more.
    passwordSub_.cancel();
    for (Obs<QString>* field : {&name, &email, &password, &storeName, &city, &phone})
        field->set(QString());
}

QCoro::Task<> RegisterController::loadOptions()
{
    optionsLoading.set(true);
    optionsError.set(nullptr);
    QPointer<RegisterController> self(this);
    try {
        auto request = ApiClient::I().get(QStringLiteral("lookup_signup"));
        const Json reply = co_await request;
        if (!self)
            co_return;
        // Everything is read into locals first: a malformed part throws before any published list
        // has changed.
        QList<Json> types = objectList(reply, "store_types");
        QList<Json> list = objectList(reply, "countries");
        QList<QPair<QString, QString>> money;
        // Currencies may be absent; the list is then empty and pickCountry() has nothing it can
        // propose.
        if (reply.contains("currencies")) {
            const Json& pairs = reply["currencies"];
            if (!pairs.is_object())
                throw std::runtime_error("lookup_signup: currencies is not an object");
            for (auto it = pairs.begin(); it != pairs.end(); ++it)
                money.append({QString::fromStdString(it.key()), JsonRead::text(it.value())});
        }
        // The lists must be in place before defaultCountry_(), which searches countries and,
        // through pickCountry(), checks the proposed currency against currencies.
        storeTypes.set(std::move(types));
        countries.set(std::move(list));
        currencies.set(std::move(money));
        defaultCountry_();
    } catch (...) {
        if (self)
            self->optionsError.set(std::current_exception());
    }
    // Cleared last, after the lists or the error are set, so whoever reacts to the end of loading
    // finds the outcome complete.
    if (self)
        self->optionsLoading.set(false);
}

void RegisterController::defaultCountry_()
{
    // After a reload, a country that is already chosen stays.
    if (country.get())
        return;
    const QString code = countryForLanguage(Translation::instance().language());
    if (code.isEmpty())
        return;
    for (const Json& c : countries.get()) {
        if (JsonRead::str(c, "code").toUpper() == code) {
            // Going through pickCountry() proposes the currency too. With the language "tr", a
            // country whose code is "tr" or "TR" is picked, and its currency follows if it is in
            // the list.
            pickCountry(c);
            return;
        }
    }
}

void RegisterController::pickType(const QString& key)
{
    storeType.set(key);
    dropError(QStringLiteral("store_type"));
}

void RegisterController::pickCountry(const Json& picked)
{
    country.set(picked);
    dropError(QStringLiteral("s_country"));
    // The currency is proposed only while none is chosen. Picking a second country later therefore
    // keeps the currency that came with the first.
    if (!currency.get()) {
        const QString proposed = JsonRead::str(picked, "currency");
        if (!proposed.isEmpty() && hasCurrency(proposed))
            currency.set(proposed);
    }
}

void RegisterController::pickCurrency(const QString& code)
{
    currency.set(code);
    dropError(QStringLiteral("s_currency"));
}

bool RegisterController::hasCurrency(const QString& code) const
{
    for (const auto& pair : currencies.get()) {
        if (pair.first == code)
            return true;
    }
    return false;
}

QString RegisterController::storeTypeLabel() const
{
    if (!storeType.get())
        return {};
    for (const Json& t : storeTypes.get()) {
        if (JsonRead::str(t, "key") == *storeType.get())
            return JsonRead::str(t, "label");
    }
    return {};
}

void RegisterController::dropError(const QString& key)
{
    // Text fields call this on each change, so without a matching entry it returns before update()
    // and leaves the errors untouched.
    if (!errors.get().contains(key))
        return;
    errors.update([&](QMap<QString, QString>& map) { map.remove(key); });
}

void RegisterController::setError_(const QString& key, const QString& text)
{
    errors.update([&](QMap<QString, QString>& map) { map.insert(key, text); });
}

// The review step has no inputs of its own and passes; next() checked the two earlier steps on the
// way to it.
bool RegisterController::validateStep_(int index)
{
    if (index == kAccountStep)
        return accountKey.validate();
    if (index != kStoreStep)
        return true;
    // Every check runs, so that all the messages show at once.
    const bool form = storeKey.validate();
    if (!storeType.get())
        setError_(QStringLiteral("store_type"), tx(QStringLiteral("val.choose")));
    if (!country.get())
        setError_(QStringLiteral("s_country"), tx(QStringLiteral("err.invalid_country")));
    if (!currency.get())
        setError_(QStringLiteral("s_currency"), tx(QStringLiteral("err.invalid_currency")));
    return form && storeType.get() && country.get() && currency.get();
}

void RegisterController::next()
{
    if (!validateStep_(step.get()))
        return;
    if (step.get() >= kReviewStep) {
        detached(submit());
        return;
    }
    // Set before step, because the page's step listener reads forward to choose the direction of
    // the slide.
    forward.set(true);
    step.set(step.get() + 1);
}

bool RegisterController::back()
{
    // False tells the caller that there was no step to go back to: on the first step, or once the
    // registration is done.
    if (step.get() == kAccountStep || done.get())
        return false;
    forward.set(false);
    step.set(step.get() - 1);
    return true;
}

// Jumps without validating. From review (2) to account (0), 2 < 0 is false, so the slide runs
// backward.
void RegisterController::goTo(int target)
{
    forward.set(step.get() < target);
    step.set(target);
}

QString RegisterController::callingCode() const
{
    if (!country.get())
        return {};
    return JsonRead::str(*country.get(), "calling_code");
}

// Joins calling code and typed number, dropping the leading zeros. With the code "+1-684", "0555
// 010" becomes "+1684 555 010". A number that starts with "+" is taken as complete and, like one
// typed before a country is chosen, is only trimmed.
QString RegisterController::fullPhone() const
{
    const QString typed = phone.get().trimmed();
    const QString code = callingCode();
    if (typed.startsWith(u'+') || code.isEmpty())
        return typed;
    QString prefix;
    for (const QChar c : code) {
        if ((c >= u'0' && c <= u'9') || c == u'+')
            prefix.append(c);
    }
    qsizetype zeros = 0;
    while (zeros < typed.size() && typed.at(zeros) == u'0')
        ++zeros;
    return prefix + u' ' + typed.mid(zeros);
}

QCoro::Task<> RegisterController::submit()
{
    submitting.set(true);
    errors.set({});
    // The text inputs are trimmed, except the password, whose spaces count. Choices that were not
    // made go out as null.
    Json body = {{"u_name", name.get().trimmed().toStdString()},
                 {"u_email", email.get().trimmed().toStdString()},
                 {"u_phone", fullPhone().toStdString()},
                 {"u_password", password.get().toStdString()},
                 {"s_name", storeName.get().trimmed().toStdString()},
                 {"s_country", country.get() ? country.get()->value("id", Json()) : Json()},
                 {"s_city", city.get().trimmed().toStdString()},
                 {"s_currency", currency.get() ? Json(currency.get()->toStdString()) : Json()},
                 {"store_type", storeType.get() ? Json(storeType.get()->toStdString()) : Json()},
                 {"ref_code", refCode ? Json(refCode->toStdString()) : Json()},
                 {"device_name", "windows"}};
    QPointer<RegisterController> self(this);
    try {
        auto request = ApiClient::I().post(QStringLiteral("auth_register"), std::move(body));
        const Json answer = co_await request;
        if (!self)
            co_return;
        // The session is stored before done is set, because done brings up the success view, which
        // leads on into the shell.
        if (SessionService* session = SessionService::I())
            session->saveSignIn(answer);
        self->done.set(true);
    } catch (const ApiException& e) {
        if (!self)
            co_return;
        const QMap<QString, QString> fields = e.fieldErrors();
        if (fields.isEmpty()) {
            // No field is to blame, so the message goes under "_" and the step stays as it is.
            self->setError_(QStringLiteral("_"), e.message());
        } else {
            QMap<QString, QString> shown;
            bool account = false;
            for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
                shown.insert(it.key(), ApiException::errorText(it.value()));
                // The "u_" keys belong to the account step, except u_phone, whose field is on the
                // store step. Errors for u_email and s_name lead to account; u_phone alone leads
                // to store.
                if (it.key().startsWith(QLatin1String("u_")) && it.key() != QLatin1String("u_phone"))
                    account = true;
            }
            // Set before goTo(), so the step view that it brings up finds its messages while it is
            // being built.
            self->errors.set(std::move(shown));
            self->goTo(account ? kAccountStep : kStoreStep);
        }
    } catch (...) {
        if (self)
            self->submitting.set(false);
        // Failures other than ApiException go on to whoever runs the task; submitting is reset
        // first so that the button does not stay in its loading state.
        throw;
    }
    if (self)
        self->submitting.set(false);
}
