/*
 * Turns navigator changes into sections: push, replace and pop each hand the page now on show to
 * follow_, which sets its section from a zero timer.
 */
#include "features/shell/section_observer.h"

#include "features/shell/nav_items.h"
#include "features/shell/shell_controller.h"

#include <QTimer>

SectionObserver::SectionObserver(ShellController* controller) : controller_(controller) {}

void SectionObserver::didPush(const RouteSettings& route, const RouteSettings*)
{
    follow_(&route);
}

void SectionObserver::didReplace(const RouteSettings& newRoute, const RouteSettings&)
{
    follow_(&newRoute);
}

void SectionObserver::didPop(const RouteSettings&, const RouteSettings* previous)
{
    follow_(previous);
}

void SectionObserver::follow_(const RouteSettings* shown)
{
    // A pop may leave no previous page, and a page may have no name; the section then stays as it
    // was.
    if (!shown || shown->name.isEmpty() || !controller_)
        return;
    const QString target = sectionOf(shown->name);
    if (target == controller_->section.get())
        return;
    QPointer<ShellController> controller = controller_;
    QTimer::singleShot(0, controller.data(), [controller, target] {
        if (controller)
            controller->section.set(target);
    });
}
