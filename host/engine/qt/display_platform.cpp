/*
 * Predicts whether Qt will find a display before QApplication is made. It takes the candidate
 * platforms in order and stops at the first that looks usable: xcb is tested by opening a real
 * connection, wayland by its environment variable alone, and other names pass untested. A
 * successful X connection stays open in a file-wide pointer until it is released.
 */
#include "host/engine/qt/display_platform.h"

#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// The platform names Qt will try in turn, as it picks them: the -platform argument,
// else QT_QPA_PLATFORM, else the session type, else X11.
QList<QByteArray> candidatePlatforms(int argc, const char* const* argv, QByteArray* displayArg)
{
    QByteArray chosen;
    // The bound i + 1 < argc leaves out a flag that comes last without a value; of repeated flags
    // the last one wins.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0)
            chosen = argv[i + 1];
        else if (std::strcmp(argv[i], "-display") == 0)
            *displayArg = argv[i + 1];
    }
    if (chosen.isEmpty())
        chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty()) {
        const QByteArray session = qgetenv("XDG_SESSION_TYPE");
        chosen = session == "wayland" ? "wayland;xcb" : "xcb";
    }
    QList<QByteArray> names;
    for (const QByteArray& part : chosen.split(';')) {
        // "xcb:option=value" carries plugin options after the name.
        const QByteArray name = part.split(':').constFirst().trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

xcb_connection_t* heldProbe = nullptr;

bool x11DisplayAnswers(const QByteArray& display)
{
    xcb_connection_t* connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    // xcb_connect reports failure through a connection object in an error state, which still has
    // to be freed with xcb_disconnect.
    const bool ok = connection && xcb_connection_has_error(connection) == 0;
    if (ok) {
        // An earlier probe is closed first, so at most one connection is held.
        ReleaseDisplayProbe();
        heldProbe = connection;
    } else if (connection) {
        xcb_disconnect(connection);
    }
    return ok;
}

} // namespace

std::string UnusableDisplayPlatform(int argc, const char* const* argv)
{
    QByteArray displayArg;
    const QList<QByteArray> names = candidatePlatforms(argc, argv, &displayArg);
    QByteArray tried;
    for (const QByteArray& name : names) {
        if (name == "xcb") {
            // A -display argument takes precedence over the DISPLAY variable.
            const QByteArray display = displayArg.isEmpty() ? qgetenv("DISPLAY") : displayArg;
            if (!display.isEmpty() && x11DisplayAnswers(display))
                return {};
            tried += display.isEmpty() ? "xcb (DISPLAY is not set); "
                                       : "xcb (the X display " + display + " does not answer); ";
        } else if (name.startsWith("wayland")) {
            if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
                return {};
            tried += name + " (WAYLAND_DISPLAY is not set); ";
        } else {
            // offscreen, minimal, vnc, linuxfb, eglfs: no display server to reach.
            return {};
        }
    }
    // Each reason ends in "; ", so the last two characters go.
    tried.chop(2);
    return "no usable display: tried " + tried.toStdString();
}

// The pointer is cleared after closing, so a repeated call, or one with no probe held, does
// nothing.
void ReleaseDisplayProbe()
{
    if (heldProbe) {
        xcb_disconnect(heldProbe);
        heldProbe = nullptr;
    }
}
