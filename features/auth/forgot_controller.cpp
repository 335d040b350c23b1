/*
 * Starts with the last used address and posts it, trimmed, once the form validates. Progress goes
 * out through `sending` and `sent`.
 */
#include "features/auth/forgot_controller.h"

#include "core/api/api_client.h"
#include "core/state/notices.h"
#include "core/storage/app_storage.h"

#include <QPointer>

ForgotController::ForgotController()
{
    email.set(AppStorage::lastEmail());
}

void ForgotController::onClose()
{
    email.set(QString());
}

QCoro::Task<> ForgotController::send()
{
    if (!formKey.validate())
        co_return;
    sending.set(true);
    // The controller may be gone when the request returns, so its fields are touched only through
    // this guard.
    QPointer<ForgotController> self(this);
    try {
        auto request = ApiClient::I().post(QStringLiteral("auth_forgot_password"),
                                           Json{{"email", email.get().trimmed().toStdString()}});
        co_await request;
        if (self) {
            self->sent.set(true);
            self->sending.set(false);
        }
    } catch (const ApiException& e) {
        // The notice does not need the controller, so it appears either way.
        Notices::error(e.message());
        if (self)
            self->sending.set(false);
    } catch (...) {
        if (self)
            self->sending.set(false);
        throw;
    }
}
