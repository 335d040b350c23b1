/*
 * Checks and sends a password change. change() is the entry point: it runs validate(), which fills
 * the error lines, posts body(), and on success empties the three fields.
 */
#include "features/settings/account/password_change_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/format/validators.h"
#include "core/state/notices.h"
#include "core/state/translation.h"

#include <QPointer>

PasswordChangeController::PasswordChangeController(QObject* parent) : Controller(parent) {}

PasswordChangeController::~PasswordChangeController() = default;

bool PasswordChangeController::validate()
{
    // Nothing is trimmed: a blank is a character of a password.
    currentError.set(current.get().isEmpty() ? std::optional<QString>(QStringLiteral("val.required")) : std::nullopt);
    // V::password yields a value when the password breaks its rule, so a result here means an
    // error.
    nextError.set(V::password(next.get()) ? std::optional<QString>(QStringLiteral("val.password")) : std::nullopt);
    // An exact comparison: "abc" and "abc " do not match. It runs even when the checks above fail,
    // so all wrong fields are marked at once.
    confirmError.set(confirm.get() != next.get() ? std::optional<QString>(QStringLiteral("prof.mismatch"))
                                                 : std::nullopt);
    return !currentError.get() && !nextError.get() && !confirmError.get();
}

Json PasswordChangeController::body() const
{
    return Json{{"current_password", current.get().toStdString()},
                {"new_password", next.get().toStdString()},
                {"new_password_confirm", confirm.get().toStdString()},
                {"logout_others", logoutOthers.get() ? 1 : 0}};
}

QCoro::Task<> PasswordChangeController::change()
{
    // busy is tested first, so a second press during a request leaves the error lines as they are.
    if (busy.get() || !validate())
        co_return;
    // Notices appear even if the controller is destroyed during the request; its members are
    // touched only while self is set.
    QPointer<PasswordChangeController> self(this);
    busy.set(true);
    try {
        auto request = ApiClient::I().post(QStringLiteral("auth_change_password"), body());
        co_await request;
    } catch (const std::exception& e) {
        // The message of the code only: an exception's detail is never shown.
        Notices::error(ApiException::messageOf(e));
        if (self)
            busy.set(false);
        co_return;
    } catch (...) {
        Notices::error(tx(QStringLiteral("err.generic")));
        if (self)
            busy.set(false);
        co_return;
    }
    Notices::success(tx(QStringLiteral("prof.changed")));
    if (!self)
        co_return;
    // The fields are emptied without a new validate(), so no "required" line appears under them.
    current.set(QString());
    next.set(QString());
    confirm.set(QString());
    busy.set(false);
}
