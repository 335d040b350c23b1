/*
 * Carries out navigation by route name on whichever navigator exists at the moment of the call,
 * and does nothing when none does.
 */
#include "app/routes/app_nav.h"

#include "core/utils/detached.h"

namespace {

int waitTries = AppNav::kShellWaitTries;
std::chrono::milliseconds waitStep = AppNav::kShellWaitStep;

} // namespace

void AppNav::section(const QString& route, const Json& args)
{
    if (Navigator* nav = shell())
        detached(nav->offAll(route, args));
}

void AppNav::back(std::any result)
{
    Navigator* nav = shell();
    // When the shell has nothing to pop, the result goes to the root navigator instead.
    if (nav && nav->canPop()) {
        nav->pop(std::move(result));
        return;
    }
    close(std::move(result));
}

void AppNav::close(std::any result)
{
    Navigator* root = Navigator::root();
    if (root && root->canPop())
        root->pop(std::move(result));
}

void AppNav::setShellWait(int tries, std::chrono::milliseconds step)
{
    // This ignores `step` and restores both defaults, ten seconds in all.
    if (tries <= 0) {
        waitTries = kShellWaitTries;
        waitStep = kShellWaitStep;
        return;
    }
    waitTries = tries;
    waitStep = step;
}

int AppNav::shellWaitTries()
{
    return waitTries;
}

std::chrono::milliseconds AppNav::shellWaitStep()
{
    return waitStep;
}
