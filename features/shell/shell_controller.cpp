/*
 * Moves the shell between sections and answers back requests in steps: first one page back, then
 * the home section, then false.
 */
#include "features/shell/shell_controller.h"

#include "core/push/push_service.h"
#include "core/state/navigation.h"
#include "core/utils/detached.h"

ShellController::ShellController(QObject* parent) : Controller(parent) {}

ShellController::~ShellController() = default;

void ShellController::go(const QString& route, std::optional<Json> args)
{
    if (!args && route == section.get() && !Navigation::canGoBack())
        return;
    // Set before the navigation, so that SectionObserver finds the section already in place when
    // the new page is reported and has nothing to write.
    section.set(route);
    Navigation::section(route, args.value_or(Json(nullptr)));
}

bool ShellController::handleBack()
{
    if (Navigation::canGoBack()) {
        Navigation::back();
        return true;
    }
    if (section.get() == QLatin1String(kHome))
        return false;
    go(QString::fromLatin1(kHome));
    return true;
}

// The locator runs this on the turn after the shell was built, i.e. after its first frame.
void ShellController::onReady()
{
    if (PushService* push = PushService::I()) {
        push->onShellReady();
        detached(push->onSignedIn());
    }
}
