/*
 * Runs an Xvfb process of its own and talks to it over one xcb connection. start() launches the
 * process, reads the display it took from its standard output and connects; grab(), close() and
 * destroy() then send their requests through that connection, and give up at once when there is
 * none. letGo() drops the connection alone, while stop(), which the destructor calls too, drops it
 * and then ends the process.
 */
#include "tests/support/display/x_server.h"

#include "tests/support/display/wait_for.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace display {

namespace {

// xcb hands out replies as malloc'ed blocks the caller must free. The deleter is a function
// pointer, so each construction has to pass it.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

XServer::~XServer()
{
    stop();
}

QString XServer::start(bool* missing)
{
    *missing = true;
    // It writes the display number it took: several programs side by side each get their own.
    xvfb_.start(QStringLiteral("Xvfb"),
                {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                 QStringLiteral("1400x900x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!xvfb_.waitForStarted(10000))
        return QStringLiteral("no X server can be started here (Xvfb is missing)");
    const QString started = waitFor(
        [this] {
            if (xvfb_.state() != QProcess::Running)
                return QStringLiteral("Xvfb stopped: ") + QString::fromLocal8Bit(xvfb_.readAllStandardError());
            if (!xvfb_.canReadLine())
                return QStringLiteral("Xvfb did not report its display");
            return QString();
        },
        kStartMs);
    if (!started.isEmpty())
        return QStringLiteral("no X server can be started here: ") + started;
    // The server writes the bare number and a newline, so "99\n" becomes ":99". The wait above
    // succeeded only once a whole line was there, so the number cannot be cut short.
    display_ = ':' + xvfb_.readLine().trimmed();
    c_ = xcb_connect(display_.constData(), nullptr);
    // xcb_connect reports a failed connection through an error state on a non-null object. c_
    // keeps that object, and letGo() releases it like a working one.
    if (!c_ || xcb_connection_has_error(c_))
        return QStringLiteral("the X server started here does not answer");
    *missing = false;
    return {};
}

void XServer::letGo()
{
    if (c_) {
        xcb_disconnect(c_);
        // Null makes a second call harmless: stop() comes here again after an earlier letGo().
        c_ = nullptr;
    }
}

void XServer::stop()
{
    letGo();
    if (xvfb_.state() != QProcess::NotRunning) {
        xvfb_.terminate();
        if (!xvfb_.waitForFinished(10000)) {
            xvfb_.kill();
            xvfb_.waitForFinished();
        }
    }
}

QImage XServer::grab(quint32 window) const
{
    if (!c_ || !window)
        return {};
    const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr),
                                                   &std::free);
    if (!geometry)
        return {};
    const int width = geometry->width, height = geometry->height;
    const Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(c_,
                                                                 xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0,
                                                                               0, quint16(width), quint16(height), ~0u),
                                                                 nullptr),
                                             &std::free);
    if (!reply || reply->depth != 24)
        return {};
    const int length = xcb_get_image_data_length(reply.get());
    // A 1400x900 window needs 5040000 bytes; the image below would read past the end of a shorter
    // reply.
    if (length < width * height * 4)
        return {};
    // 24-bit depth on a 32-bit pixel, little-endian: Qt's RGB32.
    const QImage image(xcb_get_image_data(reply.get()), width, height, width * 4, QImage::Format_RGB32);
    // The QImage above only borrows the reply's buffer, which is freed on return, so the pixels
    // must be copied out.
    return image.copy();
}

void XServer::close(quint32 window) const
{
    if (!c_ || !window)
        return;
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof(event));
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(c_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // xcb queues requests, and nothing here waits for a reply that would push them out.
    xcb_flush(c_);
}

void XServer::destroy(quint32 window) const
{
    if (!c_ || !window)
        return;
    xcb_destroy_window(c_, window);
    xcb_flush(c_);
}

unsigned XServer::atom(const char* name) const
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, quint16(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace display
