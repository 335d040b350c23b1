/*
 * Runs the application against an X server and a back office of its own and drives it as a user
 * would. The start order matters: launch() needs the server's display and the address that
 * startBackoffice() reads into base_. Questions about widgets travel as JSON lines over probe_,
 * while clicks and keys go through xdotool. launch() also fills window_, which the mouse input,
 * resizing and pixel grabs depend on. Checks return an empty string on success and a reason
 * otherwise, so that waitFor() can repeat them.
 */
#include "tests/support/display/real_app.h"

#include "ui/theme/app_colors.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcessEnvironment>

#include <cstdlib>
#include <utility>

namespace display {

namespace {

const QString kOwnerEmail = QStringLiteral("owner@demo.tolvaren.test");
const QString kOwnerPassword = QStringLiteral("owner-demo-2024");

QRect rectOf(const QJsonObject& o)
{
    // The array is x, y, width, height. Anything else, such as the empty reply of a failed ask(),
    // becomes a null rectangle, which settled() takes as not shown.
    const QJsonArray r = o.value("rect").toArray();
    return r.size() == 4 ? QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()) : QRect();
}

Widget widgetOf(const QJsonObject& o)
{
    return Widget{o.value("found").toBool(),   o.value("visible").toBool(), o.value("rtl").toBool(),
                  o.value("class").toString(), o.value("text").toString(),  rectOf(o)};
}

} // namespace

Find Find::name(const QString& nameOrClass)
{
    return Find(QJsonObject{{"cmd", "find"}, {"name", nameOrClass}});
}

Find Find::text(const QString& shown)
{
    return Find(QJsonObject{{"cmd", "text"}, {"text", shown}});
}

QString Find::what() const
{
    // A request holds either "name" or "text"; the absent one reads as an empty string, so the sum
    // is whichever was set.
    return request_.value("name").toString() + request_.value("text").toString();
}

RealApp::~RealApp()
{
    // The application goes first, so that its back office is still there while it shuts down. The
    // X server and the temporary folder are members and are destroyed only after this body, so
    // they outlast both processes.
    stop(app_);
    stop(backoffice_);
}

void RealApp::stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // A polite request first, with ten seconds to act on it; only then is the process killed and
    // waited for again.
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
}

QString RealApp::start(const Options& options)
{
    if (!dir_.isValid())
        return QStringLiteral("no temporary folder");
    // ROAD_START reads noDisplay_ after this call to choose between skipping the road and failing
    // it.
    if (QString why = x_.start(&noDisplay_); !why.isEmpty())
        return why;
    if (QString why = startBackoffice(); !why.isEmpty())
        return why;
    if (QString why = launch(options.systemLanguage); !why.isEmpty())
        return why;
    return options.signedIn ? signIn() : QString();
}

QString RealApp::startBackoffice()
{
    // A free port of its own, so that roads run side by side, each with its own demo shop.
    backoffice_.start(QStringLiteral(TV_BACKOFFICE_BINARY), {QStringLiteral("--port"), QStringLiteral("0")});
    if (!backoffice_.waitForStarted(10000))
        return QStringLiteral("the test back office did not start");
    return waitFor(
        [this] {
            // Only complete lines are taken; half a line stays buffered until the next try. The
            // prefix is 13 characters long, so mid(13) leaves just the address.
            while (backoffice_.canReadLine()) {
                const QString line = QString::fromUtf8(backoffice_.readLine()).trimmed();
                if (line.startsWith(QLatin1String("listening on ")))
                    base_ = line.mid(13);
            }
            if (!base_.isEmpty())
                return QString();
            // Either reason keeps waitFor() polling, so a back office that has stopped is reported
            // when kStartMs is over, not at once.
            return backoffice_.state() == QProcess::Running
                       ? QStringLiteral("the test back office did not report its port")
                       : QStringLiteral("the test back office stopped");
        },
        kStartMs);
}

QString RealApp::launch(const QString& systemLanguage)
{
    const QString home = this->home();
    if (!QDir().mkpath(home))
        return QStringLiteral("no home folder");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL, LC_MESSAGES and LANGUAGE take precedence over LANG, so inherited values would defeat
    // the language set below. An inherited scale factor would break the match between widget
    // coordinates and window pixels that clicks and shareNear() count on.
    for (const char* name : {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_SCALE_FACTOR", "TOLVAREN_TEST_HOME", "LC_ALL",
                             "LC_MESSAGES", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    // The language a fresh store opens in follows the system's: C is none the application offers.
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // LANG stays as it is even then: for "de" the application sees LANG=C.UTF-8 and LANGUAGE=de.
    if (!systemLanguage.isEmpty())
        env.insert(QStringLiteral("LANGUAGE"), systemLanguage);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x_.display()));
    env.insert(QStringLiteral("HOME"), home);
    // The XDG folders are set one by one because inherited values would win over HOME and lead out
    // of the temporary folder.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("TOLVAREN_API_BASE"), base_);
    const QString socket = dir_.filePath(QStringLiteral("probe"));
    env.insert(QStringLiteral("TV_DISPLAY_PROBE"), socket);
    const QString preload = env.value(QStringLiteral("LD_PRELOAD"));
    // The probe is put first and an inherited preload is kept behind it, separated by a space.
    env.insert(QStringLiteral("LD_PRELOAD"),
               QStringLiteral(TV_DISPLAY_PROBE_LIBRARY) + (preload.isEmpty() ? QString() : u' ' + preload));
    // In a sanitized build: the probe comes before the sanitizer's runtime, and the X keyboard
    // library's strndup of the server's names (not NUL-terminated) is no fault of ours.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    // Inherited options are kept in front, joined by a colon; the two added here come last and so
    // override earlier settings of the same name.
    env.insert(QStringLiteral("ASAN_OPTIONS"), (asan.isEmpty() ? QString() : asan + u':')
                                                   + QStringLiteral("verify_asan_link_order=0:strict_string_checks=0"));
    app_.setProcessEnvironment(env);
    app_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app_.start(QStringLiteral(TV_APP_BINARY));
    if (!app_.waitForStarted(10000))
        return QStringLiteral("tolvaren did not start");

    // Each try goes through the stages from the top: process running, probe connected, window
    // visible, login page shown. The connection is kept in probe_ between tries, so only the stage
    // not yet reached holds things up.
    return waitFor(
        [&] {
            if (app_.state() != QProcess::Running)
                return QStringLiteral("tolvaren stopped");
            if (probe_.state() != QLocalSocket::ConnectedState) {
                probe_.connectToServer(socket);
                if (!probe_.waitForConnected(1000))
                    return QStringLiteral("the probe does not answer");
            }
            const QJsonObject w = ask({{"cmd", "window"}});
            if (!w.value("visible").toBool())
                return QStringLiteral("no window is shown");
            // The id arrives as a decimal string. It is read again on each try, so window_ holds
            // the latest one when the login page appears.
            window_ = w.value("id").toString().toUInt();
            return shown(QStringLiteral("LoginPage"));
        },
        kStartMs);
}

QString RealApp::signIn()
{
    // The keyboard goes to the window as a window manager would give it; the field by a click.
    if (!xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window_)}))
        return QStringLiteral("xdotool failed");
    const Find emailField = Find::name(QStringLiteral("QLineEdit"));
    // Each try is a whole round: wait for the field to rest, click, type, read back. Only an exact
    // match ends it. Since settled() has a wait of its own inside, a round can outlast the outer
    // time limit, which is checked between rounds.
    QString why = waitFor([&] {
        QRect email;
        if (QString why = settled(emailField, &email); !why.isEmpty())
            return why;
        if (!click(email.center()) || !type(kOwnerEmail))
            return QStringLiteral("xdotool failed");
        // The text is read from the widget rather than assumed, because xdotool succeeds even when
        // the keys land elsewhere. If the field holds three characters, three BackSpaces clear it
        // for the next round.
        const QString typed = find(emailField).text;
        if (typed == kOwnerEmail)
            return QString();
        // A click that missed the field while the page still moved: start the field again.
        for (int i = 0; i < typed.size(); ++i)
            key(QStringLiteral("BackSpace"));
        return QStringLiteral("the e-mail field holds \"%1\"").arg(typed);
    });
    if (!why.isEmpty())
        return why;
    // Return moves on to the password, and Return there signs in.
    if (!key(QStringLiteral("Return")) || !type(kOwnerPassword) || !key(QStringLiteral("Return")))
        return QStringLiteral("xdotool failed");
    // The password is not read back; the shell appearing is what proves that it was accepted.
    return waitFor([this] { return shown(QStringLiteral("shellPage")); });
}

// Sends one request and blocks for its one-line reply. Every failure returns an empty object,
// whose fields read as false, empty or zero, so callers such as shown() report "not on screen" and
// need no error path of their own.
QJsonObject RealApp::ask(const QJsonObject& request)
{
    if (probe_.state() != QLocalSocket::ConnectedState)
        return {};
    // Compact JSON contains no line break of its own, so the newline marks the end of the request.
    probe_.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    if (!probe_.waitForBytesWritten(5000))
        return {};
    while (!probe_.canReadLine()) {
        // The ten seconds apply to each wait for more data, not to the reply as a whole.
        if (!probe_.waitForReadyRead(10000))
            return {};
    }
    return QJsonDocument::fromJson(probe_.readLine()).object();
}

Widget RealApp::find(const Find& what)
{
    return widgetOf(ask(what.request()));
}

// Asks once and does not wait; wrap it in waitFor() for something still to come. On failure
// `where` is left untouched.
QString RealApp::shown(const QString& nameOrClass, QRect* where)
{
    const Widget w = find(nameOrClass);
    if (!w.visible)
        return nameOrClass + QStringLiteral(" is not on screen");
    if (where)
        *where = w.rect;
    return {};
}

// Polls the widget's place and restarts a timer whenever it changes. A sheet seen at x = 400, then
// 200, then 0 is settled once it has been read at 0 for 600 ms. `where` must not be null, and
// after a timeout it gets the last place seen, or an empty one if the widget was hidden.
QString RealApp::settled(const Find& what, QRect* where)
{
    QRect last;
    QElapsedTimer still;
    const QString why = waitFor([&] {
        const Widget w = find(what);
        if (!w.visible || w.rect.isEmpty()) {
            // Forgetting the place makes a widget that vanishes and returns to the same spot start
            // its 600 ms afresh.
            last = {};
            return QStringLiteral("not shown: ") + what.what();
        }
        // `last` starts out null and an empty rectangle never gets this far, so the first sighting
        // always differs and starts the timer before elapsed() is read.
        if (w.rect != last) {
            last = w.rect;
            still.start();
        }
        return still.elapsed() >= 600 ? QString() : QStringLiteral("still moving");
    });
    *where = last;
    return why;
}

QStringList RealApp::texts()
{
    QStringList out;
    for (const QJsonValue& v : ask({{"cmd", "texts"}}).value("texts").toArray())
        out.append(v.toString());
    return out;
}

QString RealApp::tree()
{
    return ask({{"cmd", "tree"}}).value("tree").toString();
}

QSize RealApp::windowSize()
{
    return rectOf(ask({{"cmd", "window"}})).size();
}

bool RealApp::xdotool(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x_.display()));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    // The 30 seconds cover the whole command chain, including the sleeps that longPress() and
    // drag() put in it. An xdotool that cannot be started also ends here, as waitForFinished()
    // then returns false.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning() << "xdotool" << args << p.readAllStandardError();
        return false;
    }
    return true;
}

// The point is relative to window_, like Widget::rect, so the centre of a found widget can be
// passed straight in. Move and press share one xdotool call, as in the other mouse methods.
bool RealApp::click(QPoint at)
{
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window_),
                    QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// For example, 3 notches click button 5 three times, and -3 click button 4 three times, 40 ms
// apart.
bool RealApp::wheel(QPoint at, int notches)
{
    // X sends the wheel as buttons 4 (up) and 5 (down), one click a notch.
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window_),
                    QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                    QStringLiteral("--repeat"), QString::number(qAbs(notches)), QStringLiteral("--delay"),
                    QStringLiteral("40"), QLatin1String(notches < 0 ? "4" : "5")});
}

bool RealApp::longPress(QPoint at, int heldMs)
{
    // xdotool sleeps in seconds: 800 ms becomes "0.8". Dividing by an integer would cut that to 0.
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window_),
                    QString::number(at.x()), QString::number(at.y()), QStringLiteral("mousedown"), QStringLiteral("1"),
                    QStringLiteral("sleep"), QString::number(heldMs / 1000.0), QStringLiteral("mouseup"),
                    QStringLiteral("1")});
}

bool RealApp::drag(QPoint from, QPoint to, int steps)
{
    const QString window = QString::number(window_);
    QStringList args{QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                     QString::number(from.x()),   QString::number(from.y()),  QStringLiteral("mousedown"),
                     QStringLiteral("1")};
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps the steps even and puts the last one exactly on `to`:
        // from x = 10 to 70 in 12 steps gives 15, 20 and so on up to 70. The short sleeps let the
        // moves arrive as separate events instead of one jump.
        const QPoint at = from + (to - from) * i / steps;
        args << QStringLiteral("sleep") << QStringLiteral("0.02") << QStringLiteral("mousemove")
             << QStringLiteral("--window") << window << QString::number(at.x()) << QString::number(at.y());
    }
    args << QStringLiteral("mouseup") << QStringLiteral("1");
    return xdotool(args);
}

// No window is named here, so the keys go wherever the X focus is; signIn() gives it to the window
// first.
bool RealApp::type(const QString& text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

bool RealApp::key(const QString& name)
{
    return xdotool({QStringLiteral("key"), name});
}

QString RealApp::resize(QSize size)
{
    if (!xdotool({QStringLiteral("windowsize"), QString::number(window_), QString::number(size.width()),
                  QString::number(size.height())}))
        return QStringLiteral("xdotool failed");
    // xdotool returning does not mean that the application has handled the resize, so its own idea
    // of the size is polled.
    return waitFor([&] {
        const QSize now = windowSize();
        return now == size ? QString() : QStringLiteral("the window is %1x%2").arg(now.width()).arg(now.height());
    });
}

QImage RealApp::grab()
{
    return x_.grab(window_);
}

void RealApp::shot(const QString& name)
{
    // With the variable unset or empty, no pixels are fetched at all.
    const QString folder = qEnvironmentVariable("TV_DISPLAY_SHOTS");
    if (!folder.isEmpty())
        grab().save(QDir(folder).filePath(name));
}

// Checks in two stages: the probe tells where the parts are and which way they are laid out, then
// the grabbed pixels must show the expected colours there. It looks once without waiting, and
// returns the first mismatch.
QString RealApp::shellOnScreen(bool rtl)
{
    QRect header, sidebar, active, sheet;
    for (const auto& [name, rect] :
         {std::pair{QStringLiteral("wideHeader"), &header}, std::pair{QStringLiteral("sidebar"), &sidebar},
          std::pair{QStringLiteral("/dashboard"), &active}, std::pair{QStringLiteral("shellContent"), &sheet}}) {
        if (QString why = shown(name, rect); !why.isEmpty())
            return why;
    }
    // The side check after this compares halves: in a window 1000 wide, a sidebar centred at x =
    // 120 is on the left, which is right for `rtl` false and an error for true.
    if (find(QStringLiteral("shellPage")).rtl != rtl)
        return QStringLiteral("the shell is not laid out %1").arg(rtl ? "right to left" : "left to right");
    // The sidebar stands on the start side.
    if ((sidebar.center().x() > windowSize().width() / 2) != rtl)
        return QStringLiteral("the sidebar is on the wrong side: %1").arg(sidebar.x());

    // All colour checks read this one picture, so they judge the same moment.
    const QImage image = grab();
    if (image.isNull())
        return QStringLiteral("the window's pixels cannot be read");
    const QColor dark = AppColors::dark.color(), darker = AppColors::darker.color();
    const QColor lime = AppColors::lime.color(), limeDeep = AppColors::limeDeep.color();
    const QColor page = AppColors::page.color();
    // `tolerance` is a channel sum as distance() returns it, 0 to 765; `share` is the least
    // fraction of sampled pixels that must match, 0 to 1.
    struct Expect {
        const char* what;
        QRect area;
        QColor from, to;
        int tolerance;
        qreal share;
    };
    // The entry is inset by 8 pixels so that its edges do not count. The sheet's strip leaves out
    // a tenth at either side: for a sheet at x = 200 and 1000 wide, it runs 800 pixels from x =
    // 300.
    const QList<Expect> expected{
        {"the header's dark background", header, dark, darker, 60, 0.6},
        {"the sidebar's dark background", sidebar, dark, darker, 60, 0.6},
        {"the lime pill of the active entry", active.adjusted(8, 8, -8, -8), lime, limeDeep, 40, 0.5},
        // Above the page's title, in the sheet's own margin: every page fills the sheet below it.
        {"the light content sheet", QRect(sheet.x() + sheet.width() / 10, sheet.y() + 6, sheet.width() * 8 / 10, 14),
         page, page, 12, 0.8},
    };
    for (const Expect& e : expected) {
        const qreal share = shareNear(image, e.area, e.from, e.to, e.tolerance);
        if (share < e.share) {
            // The colour in the middle hints at what was drawn instead; it is left empty when that
            // point lies outside the picture.
            const QPoint mid = e.area.center();
            return QStringLiteral("%1 is missing at %2,%3 %4x%5 (%6 % of the pixels, %7 in the middle)")
                .arg(QLatin1String(e.what))
                .arg(e.area.x())
                .arg(e.area.y())
                .arg(e.area.width())
                .arg(e.area.height())
                .arg(qRound(share * 100))
                .arg(image.rect().contains(mid) ? image.pixelColor(mid).name() : QString());
        }
    }
    return {};
}

// The probe is let go before the window is closed. From then on ask() returns empty objects, so
// widget checks can no longer succeed; continue with waitForExit() and the exit status.
void RealApp::closeWindow()
{
    probe_.disconnectFromServer();
    x_.close(window_);
}

void RealApp::destroyWindow()
{
    probe_.disconnectFromServer();
    x_.destroy(window_);
}

// QProcess returns false on a timeout, but also when it already knows the process has finished, so
// a second call after a successful one is false too.
bool RealApp::waitForExit(int timeoutMs)
{
    return app_.waitForFinished(timeoutMs);
}

// The tree is printed first, so it is there even when no picture can be had.
QString RealApp::failure(const QString& why)
{
    qInfo().noquote() << tree();
    const QImage image = grab();
    if (image.isNull())
        return why;
    // Into the build folder, beside the program, one picture per failed case.
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/display-failures"));
    // Program name and test function make up the name, as in "guide-aCase.png"; a later failure in
    // the same function replaces the picture.
    const QString path = folder.filePath(QStringLiteral("%1-%2.png")
                                             .arg(QFileInfo(QCoreApplication::applicationFilePath()).baseName(),
                                                  QString::fromLatin1(QTest::currentTestFunction())));
    if (!folder.mkpath(QStringLiteral(".")) || !image.save(path))
        return why + QStringLiteral(" (the window's pixels could not be saved)");
    qInfo().noquote() << "the window at the failure:" << path;
    return why + QStringLiteral(" (the window: ") + path + u')';
}

} // namespace display
