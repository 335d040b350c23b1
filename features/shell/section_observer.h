// Keeps the shell's section in step with the page the content navigator shows. The write waits
// for the end of the current turn, so nothing that follows the section rebuilds mid-change.
#pragma once

#include "ui/nav/route_observer.h"

#include <QPointer>

class ShellController;

class SectionObserver : public RouteObserver {
public:
    explicit SectionObserver(ShellController* controller);

    void didPush(const RouteSettings& route, const RouteSettings* previous) override;
    void didReplace(const RouteSettings& newRoute, const RouteSettings& oldRoute) override;
    void didPop(const RouteSettings& route, const RouteSettings* previous) override;

private:
    void follow_(const RouteSettings* shown);

    QPointer<ShellController> controller_;
};
