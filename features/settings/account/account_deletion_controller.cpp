/*
 * Holds the state of an account deletion and sends it. The page writes the Obs values, calls
 * ready() before it asks the user, then submit(), which posts body(), shows the outcome and logs
 * out. submit() does not call ready() itself, so the caller must.
 */
#include "features/settings/account/account_deletion_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"

#include <QPointer>

namespace {

const QString kWrongPassword = QStringLiteral("wrong_password");

} // namespace

AccountDeletionController::AccountDeletionController(QObject* parent) : Controller(parent) {}

AccountDeletionController::~AccountDeletionController() = default;

bool AccountDeletionController::canChooseStore() const
{
    const SessionService* session = SessionService::I();
    return session && session->role() == QLatin1String("admin");
}

QString AccountDeletionController::scope()
{
    // Fixed from the role the first time it is read: a profile refresh does not move it.
    if (!scope_)
        scope_ = canChooseStore() ? kStore : kUser;
    return *scope_;
}

// Reading scope() here also fixes the default, so a repeated choice returns early and scopeChanged
// goes out only for a real change.
void AccountDeletionController::setScope(const QString& value)
{
    if ((value != kStore && value != kUser) || !canChooseStore() || scope() == value)
        return;
    scope_ = value;
    Q_EMIT scopeChanged();
}

bool AccountDeletionController::ready()
{
    // An unticked box or a running request stops here, before the password line is touched.
    if (!understood.get() || busy.get())
        return false;
    passwordError.set(password.get().isEmpty() ? std::optional<QString>(QStringLiteral("val.required")) : std::nullopt);
    return !passwordError.get();
}

Json AccountDeletionController::body()
{
    return Json{{"password", password.get().toStdString()},
                {"scope", scope().toStdString()},
                {"reason", reason.get().trimmed().toStdString()}};
}

QString AccountDeletionController::failureText(const QString& code)
{
    // A text equal to its own key counts as missing: "wrong_password" is looked up as
    // "del.err_wrong_password", and if that comes back unchanged the general text for the code is
    // used.
    const QString own = QStringLiteral("del.err_") + code;
    const QString text = tx(own);
    return text == own ? ApiException::errorText(code) : text;
}

QCoro::Task<> AccountDeletionController::submit()
{
    if (busy.get())
        co_return;
    // The controller can be destroyed during an await, so its members are touched afterwards only
    // while self is set.
    QPointer<AccountDeletionController> self(this);
    busy.set(true);
    Json answer;
    try {
        auto request = ApiClient::I().post(QStringLiteral("account_delete"), body());
        answer = co_await request;
    } catch (const ApiException& e) {
        if (!self)
            co_return;
        busy.set(false);
        // A wrong password is shown under its field; other codes become a notice.
        if (e.code() == kWrongPassword)
            passwordError.set(QStringLiteral("del.err_") + kWrongPassword);
        else
            Notices::error(failureText(e.code()));
        co_return;
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
        if (self)
            busy.set(false);
        co_return;
    }
    Notices::success(
        tx(QStringLiteral("del.done"), {{QStringLiteral("date"), Fmt::date(JsonRead::str(answer, "purge_at"))}}));
    // Local only: the service has already closed every session of the account.
    if (SessionService* session = SessionService::I())
        co_await session->logout(false);
    // Checked again because the logout is a further await.
    if (self)
        busy.set(false);
}
