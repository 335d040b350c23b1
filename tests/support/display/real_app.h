// The real tolvaren on an X server of its own, against the test back office with its demo shop:
// what a road of the real-display tests drives. Input goes through the X server (real clicks and
// key presses), pixels come from the server's copy of the window, and a probe preloaded into the
// application says where the widgets are and which texts are shown.
//
// A road keeps one RealApp for all its cases and starts it once:
//
//     RealApp app_;
//     void initTestCase() { ROAD_START(app_, {.systemLanguage = "en"}); }
//     void aCase()
//     {
//         QRect entry;
//         ROAD_CHECK(app_, app_.settled(Find::name("/guide"), &entry));
//         QVERIFY(app_.click(entry.center()));
//         ROAD_CHECK(app_, waitFor([&] { return app_.shown("faultSheet"); }));
//     }
//
// Every check answers with a reason, empty on success; ROAD_CHECK fails the case with it, saves
// the window's pixels into the build folder and prints their path and the widget tree.
#pragma once

#include "tests/support/display/pixels.h"
#include "tests/support/display/wait_for.h"
#include "tests/support/display/x_server.h"

#include <QImage>
#include <QJsonObject>
#include <QLocalSocket>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace display {

// A widget as the probe sees it.
struct Widget {
    bool found = false;
    // Shown, and not clipped away by its parents.
    bool visible = false;
    bool rtl = false;
    QString className;
    // Its "text" property, where it has one.
    QString text;
    // In the main window's coordinates; empty for a widget outside it.
    QRect rect;
};

// What to look for: a widget by object name or class (a visible one first), or the first visible
// widget showing a text.
class Find {
public:
    static Find name(const QString& nameOrClass);
    static Find text(const QString& shown);
    const QJsonObject& request() const { return request_; }
    QString what() const;

private:
    explicit Find(QJsonObject request) : request_(std::move(request)) {}
    QJsonObject request_;
};

class RealApp {
public:
    struct Options {
        // The system's language on the fresh store ("en", "de", ...); empty: one the application
        // does not offer, so that it opens in Arabic.
        QString systemLanguage = {};
        // The owner is signed in before the road's first case (else the sign-in page is shown).
        bool signedIn = true;
    };

    RealApp() = default;
    ~RealApp();
    RealApp(const RealApp&) = delete;
    RealApp& operator=(const RealApp&) = delete;

    // An X server of its own, the test back office with the demo shop on a free port, and tolvaren
    // on its sign-in page with a fresh store in a home folder of its own; then the sign-in when
    // asked. Use ROAD_START, which skips the road where no X server can be started.
    QString start(const Options& options);
    bool noDisplay() const { return noDisplay_; }
    // The application's home folder (its Downloads, its Documents).
    QString home() const { return dir_.filePath(QStringLiteral("home")); }

    // The owner of the demo shop signs in with real key presses; done once the shell is shown.
    QString signIn();

    // --- widgets
    Widget find(const Find& what);
    Widget find(const QString& nameOrClass) { return find(Find::name(nameOrClass)); }
    // Empty when the widget is on screen (its place in `where`), else a reason.
    QString shown(const QString& nameOrClass, QRect* where = nullptr);
    // Waits until the widget is on screen and has stayed in place for a while (pages and sheets
    // slide in, and a loaded machine may hold a frame for long); its place in `where`.
    QString settled(const Find& what, QRect* where);
    // The texts of the visible widgets of the main window.
    QStringList texts();
    // The widget tree as lines of text.
    QString tree();
    // The main window as the application has it (it follows a resize once the application has
    // taken it).
    QSize windowSize();

    // --- input, through the X server; false when the X tools fail
    bool click(QPoint at);
    // The wheel turned `notches` at `at`: down when positive, up when negative.
    bool wheel(QPoint at, int notches);
    // Pressed at `at`, held for `heldMs`, released.
    bool longPress(QPoint at, int heldMs);
    // Pressed at `from`, moved to `to` in `steps` even steps, released there.
    bool drag(QPoint from, QPoint to, int steps = 12);
    // Typed into the widget that has the keyboard focus.
    bool type(const QString& text);
    // One key by its X name ("Return", "Escape", "BackSpace").
    bool key(const QString& name);
    // Resizes the window and waits until the application has taken the new size.
    QString resize(QSize size);

    // --- pixels
    // The window's pixels as the X server holds them; null when they cannot be read.
    QImage grab();
    // Saves the pixels as `name` into the folder TV_DISPLAY_SHOTS names, when it is set.
    void shot(const QString& name);

    // The shell as it must show on the real window (the dark header and sidebar on the start
    // side, the lime active entry, the light content sheet), laid out for `rtl`; else what is not.
    QString shellOnScreen(bool rtl);

    // --- the end
    // Closes the main window as a window manager does.
    void closeWindow();
    // Destroys the main window from another X client, with no close asked first.
    void destroyWindow();
    bool waitForExit(int timeoutMs = kStepMs);
    QProcess::ExitStatus exitStatus() const { return app_.exitStatus(); }
    int exitCode() const { return app_.exitCode(); }

    // `why` with the path of the window's pixels, saved into the build folder; the widget tree
    // goes into the program's output.
    QString failure(const QString& why);

private:
    QJsonObject ask(const QJsonObject& request);
    bool xdotool(const QStringList& args);
    QString startBackoffice();
    QString launch(const QString& systemLanguage);
    void stop(QProcess& process);

    QTemporaryDir dir_;
    XServer x_;
    bool noDisplay_ = false;
    QProcess backoffice_;
    QString base_;
    QProcess app_;
    QLocalSocket probe_;
    quint32 window_ = 0;
};

} // namespace display

// Starts `app` with `options` (a RealApp::Options) in a road's initTestCase: skips the road where
// no X server can be started, fails it where anything else does not start.
#define ROAD_START(app, ...)                                                                                           \
    do {                                                                                                               \
        const QString roadStart_ = (app).start(::display::RealApp::Options __VA_ARGS__);                               \
        if ((app).noDisplay())                                                                                         \
            QSKIP(qPrintable(roadStart_));                                                                             \
        ROAD_CHECK(app, roadStart_);                                                                                   \
    } while (false)

// Fails the case when `reason` (a QString) is not empty, with the reason, the path of the window's
// pixels and the widget tree.
#define ROAD_CHECK(app, reason)                                                                                        \
    do {                                                                                                               \
        if (const QString roadWhy_ = (reason); !roadWhy_.isEmpty())                                                    \
            QFAIL(qPrintable((app).failure(roadWhy_)));                                                                \
    } while (false)
