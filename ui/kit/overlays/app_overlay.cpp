/*
 * Closes an overlay from a widget inside it: walking up the parents must meet the navigator's
 * current page, held directly by an OverlayLayer, before the walk reaches the navigator.
 */
#include "ui/kit/overlays/app_overlay.h"

#include "ui/nav/navigator.h"
#include "ui/nav/overlay_layer.h"

Navigator* AppOverlay::navigator()
{
    return Navigator::root();
}

bool AppOverlay::close(const QWidget* inside, std::any result)
{
    Navigator* nav = navigator();
    if (!nav || !inside)
        return false;
    QWidget* top = nav->currentPage();
    for (const QWidget* w = inside; w; w = w->parentWidget()) {
        if (w == top && qobject_cast<const OverlayLayer*>(w->parentWidget()))
            return nav->pop(std::move(result));
        if (w == nav)
            break;
    }
    return false;
}
