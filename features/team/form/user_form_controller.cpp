/*
 * Turns the texts of an account form into one users_save request and reports how it went. save()
 * runs check() first and stops when it finds something, then posts what body() builds. All three
 * depend on whether an account was given at construction, which decides between creating and
 * updating.
 */
#include "features/team/form/user_form_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "features/team/model/team_roles.h"

#include <QPointer>
#include <QRegularExpression>

namespace {

constexpr int kMinPassword = 6;

} // namespace

bool UserFormController::isEmail(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:[^<>()\[\]\\.,;:\s@"]+(?:\.[^<>()\[\]\\.,;:\s@"]+)*|".+")@)"
                       R"((?:\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\]|(?:[a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,})$)"));
    return pattern.match(text.trimmed()).hasMatch();
}

UserFormController::UserFormController(std::optional<StaffAccount> account, QObject* parent)
    : Controller(parent), account_(std::move(account))
{
    if (account_) {
        name.set(account_->name);
        email.set(account_->email);
        phone.set(account_->phone);
    }
    role.set(account_ ? account_->role : TeamRoles::fallback());
}

UserFormController::~UserFormController() = default;

QMap<QString, QString> UserFormController::check() const
{
    // An empty map means the form may be sent. An existing account with an empty password passes,
    // while a new one with five characters gets "pass", as 5 < 6.
    QMap<QString, QString> out;
    if (name.get().trimmed().isEmpty())
        out.insert(QStringLiteral("name"), QStringLiteral("val.required"));
    // isEmail() trims for itself, so an address with spaces around it passes here, and body()
    // sends it trimmed.
    if (!isEmail(email.get()))
        out.insert(QStringLiteral("email"), QStringLiteral("val.email"));
    // Counted as typed: spaces are characters of a password.
    if ((isNew() || !password.get().isEmpty()) && password.get().size() < kMinPassword)
        out.insert(QStringLiteral("pass"), QStringLiteral("val.password"));
    return out;
}

Json UserFormController::body() const
{
    Json b = Json::object();
    if (account_)
        b["id"] = account_->id;
    b["name"] = name.get().trimmed().toStdString();
    b["email"] = email.get().trimmed().toStdString();
    b["phone"] = phone.get().trimmed().toStdString();
    b["role"] = role.get().toStdString();
    // An existing account with an empty password field sends neither password key.
    if (isNew())
        b["password"] = password.get().toStdString();
    else if (!password.get().isEmpty())
        b["new_password"] = password.get().toStdString();
    return b;
}

QCoro::Task<bool> UserFormController::save()
{
    if (saving.get())
        co_return false;
    errors = check();
    if (!errors.get().isEmpty())
        co_return false;
    // Set before the first suspension, so a second save() during the request stops at the guard
    // above.
    saving = true;
    // The form may close while the request runs; the pointer is then null, and the notices below
    // still appear because they need no member.
    QPointer<UserFormController> self(this);
    std::optional<QString> failure;
    try {
        co_await ApiClient::I().post(QStringLiteral("users_save"), body());
    } catch (const std::exception& e) {
        failure = ApiException::messageOf(e);
    } catch (...) {
        failure = ApiException::errorText(ApiException::kGeneric);
    }
    if (self)
        self->saving = false;
    if (failure) {
        Notices::error(*failure);
        co_return false;
    }
    Notices::success(tx(QStringLiteral("common.saved")));
    co_return true;
}
