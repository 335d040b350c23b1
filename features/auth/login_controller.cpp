/*
 * Runs the sign-in: validates the form, posts the credentials with a device name, stores the
 * session and then replaces the route with the shell. A refusal by the service ends up in `error`
 * for the page to show. Both fields are emptied when the controller closes.
 */
#include "features/auth/login_controller.h"

#include "core/api/api_client.h"
#include "core/session/session_service.h"
#include "core/state/navigation.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "features/shell/shell.h"

#include <QPointer>
#include <QSysInfo>

LoginController::LoginController()
{
    email.set(AppStorage::lastEmail());
}

void LoginController::onClose()
{
    email.set(QString());
    password.set(QString());
}

QString LoginController::deviceNameFor(const std::optional<QString>& osVersion)
{
    if (!osVersion || osVersion->trimmed().isEmpty())
        return QString::fromLatin1(kFallbackDeviceName);
    // The prefix takes 8 characters, which leaves 22 of the 30 for the version; "10" gives
    // "windows 10".
    return (QStringLiteral("windows ") + *osVersion).left(kDeviceNameMax);
}

QString LoginController::deviceName_()
{
    const QString version = QSysInfo::productVersion();
    // Qt reports "unknown" when it cannot read the version.
    if (version == QLatin1String("unknown"))
        return deviceNameFor(std::nullopt);
    return deviceNameFor(version);
}

QCoro::Task<> LoginController::submit()
{
    // Cleared before validation, so an old failure disappears even when the form is not sent.
    error.set(std::nullopt);
    if (!formKey.validate())
        co_return;
    loading.set(true);
    // Kept as a copy because it is needed again after the await. The password is sent exactly as
    // typed.
    const QString trimmed = email.get().trimmed();
    Json body = {{"email", trimmed.toStdString()},
                 {"password", password.get().toStdString()},
                 {"device_name", deviceName_().toStdString()}};
    QPointer<LoginController> self(this);
    try {
        auto request = ApiClient::I().post(QStringLiteral("auth_login"), std::move(body));
        const Json answer = co_await request;
        // If the page was closed meanwhile, the answer is dropped: no session is saved and no
        // navigation happens.
        if (!self)
            co_return;
        // The session is stored before the shell opens.
        if (SessionService* session = SessionService::I())
            session->saveSignIn(answer);
        AppStorage::setLastEmail(trimmed);
        // Last: leaving the route closes this controller.
        self->loading.set(false);
        Navigation::replace(QString::fromLatin1(ShellRoutes::kApp));
        co_return;
    } catch (const ApiException& e) {
        if (self) {
            self->error.set(e.message());
            self->loading.set(false);
        }
        co_return;
    } catch (...) {
        if (self)
            self->loading.set(false);
        // Other failures end the loading state too, then go on to whoever runs the coroutine.
        throw;
    }
}
