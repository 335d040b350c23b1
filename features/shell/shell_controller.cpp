#include "features/shell/shell_controller.h"

#include "app/routes/app_nav.h"
#include "core/push/notification_router.h"
#include "core/push/push_service.h"
#include "core/state/locator.h"
#include "core/state/navigator.h"
#include "core/utils/detached.h"

ShellController::ShellController(QObject* parent) : Controller(parent) {}

ShellController::~ShellController() = default;

ShellController* ShellController::I()
{
    return Locator::find<ShellController>();
}

Navigator* ShellController::content()
{
    return AppNav::shell();
}

void ShellController::go(const QString& route, std::optional<Json> args)
{
    if (!args && route == section.get()) {
        Navigator* nav = content();
        if (!nav || !nav->canPop())
            return;
    }
    section.set(route);
    AppNav::section(route, args.value_or(Json(nullptr)));
}

bool ShellController::handleBack()
{
    if (Navigator* nav = content(); nav && nav->canPop()) {
        nav->pop();
        return true;
    }
    if (section.get() == QLatin1String(kHome))
        return false;
    go(QString::fromLatin1(kHome));
    return true;
}

void ShellController::onInit()
{
    NotificationRouter::setShell(NotificationRouter::Shell{
        [this](const QString& s) { section.set(s); },
        [this](const QString& route, const Json& argument) {
            go(route, argument.is_null() ? std::nullopt : std::optional<Json>(argument));
        },
    });
}

// The locator runs this on the turn after the shell was built, i.e. after its first frame.
void ShellController::onReady()
{
    if (PushService* push = PushService::I()) {
        push->onShellReady();
        detached(push->onSignedIn());
    }
}

void ShellController::onClose()
{
    NotificationRouter::setShell(std::nullopt);
}
