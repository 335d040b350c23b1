// An X server of the program's own (Xvfb, on the first free display) and the server's own view of
// a window: its pixels as the server holds them, and the close a window manager sends.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QString>

struct xcb_connection_t;

namespace display {

class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts the server; an empty answer is success. `missing` tells a machine without Xvfb (or
    // whose server does not come up) from a failure of the program.
    QString start(bool* missing);
    void stop();

    // Closes the program's own connection, leaving the server with no client of ours, as a bare
    // Xvfb under xvfb-run is (such a server resets when its last client leaves). grab and close
    // answer nothing afterwards.
    void letGo();

    // ":<n>", for DISPLAY.
    QByteArray display() const { return display_; }

    // The window's pixels at its current size on the server; null when they cannot be read.
    QImage grab(quint32 window) const;
    // WM_DELETE_WINDOW, as a window manager sends it when the user closes the window.
    void close(quint32 window) const;
    // Destroys the window from this connection, as `xdotool windowclose` does.
    void destroy(quint32 window) const;

private:
    unsigned atom(const char* name) const;

    QProcess xvfb_;
    QByteArray display_;
    xcb_connection_t* c_ = nullptr;
};

} // namespace display
