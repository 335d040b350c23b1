/*
 * Turns route names into operations on two page stacks, the shell's navigator and the root
 * navigator. The pointers are looked up again on each call instead of being kept, because a shell
 * can appear or go between calls, and the functions here do nothing when their navigator is
 * missing. A static adapter object passes the core's navigation interface on to these same
 * functions.
 */
#include "ui/nav/app_nav.h"

#include "core/state/navigation.h"
#include "core/utils/detached.h"

#include <qcoro/qcorotimer.h>

namespace {

int waitTries = AppNav::kShellWaitTries;
std::chrono::milliseconds waitStep = AppNav::kShellWaitStep;

// What controllers reach through the core's route-name interface.
class AppNavigation : public Navigation::Target {
public:
    QCoro::Task<std::any> to(QString route, Json arguments) override
    {
        // A missing result becomes an empty std::any, so callers of the interface cannot tell a
        // page that gave no value from a push that never took place.
        std::optional<std::any> result = co_await AppNav::to(std::move(route), std::move(arguments));
        co_return result.value_or(std::any());
    }
    QCoro::Task<std::any> full(QString route, Json arguments) override
    {
        std::optional<std::any> result = co_await AppNav::full(std::move(route), std::move(arguments));
        co_return result.value_or(std::any());
    }
    void replace(const QString& route, const Json& arguments) override { AppNav::replace(route, arguments); }
    void section(const QString& route, const Json& arguments) override { AppNav::section(route, arguments); }
    bool canGoBack() const override
    {
        // Looks at the shell's stack only; back() can still close a page on the root navigator
        // when this is false.
        Navigator* nav = AppNav::shell();
        return nav && nav->canPop();
    }
    void back(std::any result) override { AppNav::back(std::move(result)); }
    void close(std::any result) override { AppNav::close(std::move(result)); }
    QString current() const override { return AppNav::current(); }
};

// The ui floor is the application's navigation from the moment it is loaded.
AppNavigation appNavigation;
// The initialiser exists for its side effect: it installs the adapter during static
// initialisation. The adapter must stay defined above it, as objects in one source file are
// constructed in order.
[[maybe_unused]] const bool kAppNavigationInstalled = (Navigation::install(&appNavigation), true);

} // namespace

QCoro::Task<Navigator*> AppNav::waitForShell()
{
    Navigator* nav = shell();
    // The first look costs no wait, and the shell is looked up again after each pause. With the
    // defaults it gives up after 40 * 250 ms = 10 seconds.
    for (int i = 0; !nav && i < shellWaitTries(); ++i) {
        auto wait = QCoro::sleepFor(shellWaitStep()); // named: see the note in route_result.h
        co_await wait;
        nav = shell();
    }
    co_return nav;
}

void AppNav::replace(const QString& route, const Json& args)
{
    // offAll gives a task that nobody here awaits, so detached takes it over and the call returns
    // at once.
    if (Navigator* root = Navigator::root())
        detached(root->offAll(route, args));
}

void AppNav::replaceTop(const QString& route, const Json& args)
{
    if (Navigator* root = Navigator::root())
        detached(root->pushReplacement(route, args));
}

void AppNav::section(const QString& route, const Json& args)
{
    if (Navigator* nav = shell())
        detached(nav->offAll(route, args));
}

void AppNav::back(std::any result)
{
    Navigator* nav = shell();
    // The result goes to whichever page is popped: the shell's top page, or through close the root
    // navigator's.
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

void AppNav::requestClose()
{
    // Uses maybePop, where close uses pop, so that the page can refuse or handle the request.
    if (Navigator* root = Navigator::root())
        root->maybePop();
}

void AppNav::backTo(const QString& route)
{
    Navigator* root = Navigator::root();
    if (!root)
        return;
    const QStringList names = root->routeNames();
    if (!names.isEmpty() && names.last() == route)
        return;
    // Only the page directly beneath is reached by popping. From A, B a return to A pops B, but
    // from A, B, C it replaces C and leaves A, B, A.
    if (names.size() >= 2 && names.at(names.size() - 2) == route) {
        root->pop();
        return;
    }
    detached(root->pushReplacement(route));
}

QString AppNav::current()
{
    Navigator* root = Navigator::root();
    const RouteSettings* top = root ? root->currentRoute() : nullptr;
    return top ? top->name : QString();
}

void AppNav::setShellWait(int tries, std::chrono::milliseconds step)
{
    // Zero or negative tries restore both defaults, and the given step is ignored.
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
