/*
 * Asks in a dialog styled as dangerous and, only after a yes, waits for the session service, if
 * there is one, to log out.
 */
#include "core/session/session_service.h"
#include "features/settings/settings.h"
#include "ui/kit/overlays/confirm_dialog.h"

QCoro::Task<> confirmLogout()
{
    ConfirmOptions options;
    options.text = TextKey("auth.logout_confirm");
    options.ok = TextKey("auth.logout");
    options.danger = true;
    const bool yes = co_await confirmDialog(TextKey("auth.logout"), options);
    if (!yes)
        co_return;
    if (SessionService* s = SessionService::I())
        co_await s->logout();
}
