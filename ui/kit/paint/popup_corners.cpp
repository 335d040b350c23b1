/*
 * Finds out whether the display blends see-through windows and, where it does not, gives a popup a
 * window mask shaped as a rounded rectangle. The display is asked once, when keepRound is called.
 * From then on an event filter owned by the popup cuts the mask anew on each resize and show.
 */
#include "ui/kit/paint/popup_corners.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

#ifdef TV_HAS_XCB
#include <xcb/xcb.h>
#define TV_POPUP_CORNERS_XCB 1
#endif

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A child of the popup, so it is deleted together with it and no caller has to hold it.
class RoundMask : public QObject {
public:
    RoundMask(QWidget* popup, qreal radius) : QObject(popup), radius_(radius) { popup->installEventFilter(this); }

    void apply(QWidget* popup) const
    {
        QPainterPath path;
        path.addRoundedRect(QRectF(popup->rect()), radius_, radius_);
        popup->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            apply(static_cast<QWidget*>(watched));
        // It only listens; the popup still gets the event.
        return false;
    }

private:
    qreal radius_;
};

} // namespace

namespace PopupCorners {

bool seeThroughShows()
{
#ifdef TV_POPUP_CORNERS_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return true;
    // A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
    int screen = 0;
    const QByteArray display = qgetenv("DISPLAY");
    // A dot counts only after the last colon: ":0.1" gives screen 1, ":0" stays at 0, and dots in
    // a host name are passed over.
    if (const int dot = display.lastIndexOf('.'); dot > display.lastIndexOf(':'))
        screen = display.mid(dot + 1).toInt();
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    xcb_connection_t* c = x11->connection();
    // XCB replies are allocated with malloc and belong to the caller, hence std::free as the
    // deleter.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(name.size()), name.constData()), nullptr), &std::free);
    if (!atom)
        return true;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr), &std::free);
    return owner && owner->owner != XCB_NONE;
#else
    return true;
#endif
}

void keepRound(QWidget* popup, qreal radius)
{
    keepRound(popup, radius, seeThroughShows());
}

void keepRound(QWidget* popup, qreal radius, bool seeThrough)
{
    if (!popup || seeThrough)
        return;
    auto* mask = new RoundMask(popup, radius);
    // The popup may already have its final size, with no resize to come, so the first cut is made
    // at once.
    mask->apply(popup);
}

} // namespace PopupCorners
