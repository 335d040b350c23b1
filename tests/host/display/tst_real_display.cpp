// The real tolvaren on an X server of the test's own (Xvfb), against the test back office: the
// owner signs in with real key presses, the window's real pixels must show the shell (the dark
// header and sidebar, the lime active entry, the light content sheet; not one flat colour), a
// language is chosen with real clicks and the pixels, the direction and the texts are checked
// again, the fault guide is opened from the sidebar with the demo shop's faults and one fault's
// sheet, the repairs are opened from the sidebar with the demo shop's tickets and filtered by a
// status tab, a ticket's status is changed from a long press on its row, and the application exits 0
// when its window is closed as a window manager closes it. Then a repair goes in from the shell's
// add button through the intake's four steps to its detail, and a repair's detail is opened from the
// list and left with its back button.
// Skipped only where no X server can be started.

#include "core/state/text_tables.h"
#include "ui/theme/app_colors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// Generous: CI machines are busy, and a first start builds font caches.
constexpr int kStartMs = 60000;
constexpr int kStepMs = 45000;

const QString kOwnerEmail = QStringLiteral("owner@demo.tolvaren.test");
const QString kOwnerPassword = QStringLiteral("owner-demo-2024");

bool hasArabicLetters(const QString& text)
{
    static const QRegularExpression arabic(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
    return text.contains(arabic);
}

// Polls `check` (an empty answer is success) until it holds or `timeoutMs` passes; the last
// answer explains a failure.
QString waitFor(const std::function<QString()>& check, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QString why = check();
    while (!why.isEmpty() && clock.elapsed() < timeoutMs) {
        QTest::qWait(100);
        why = check();
    }
    return why;
}

QRect rectOf(const QJsonObject& o)
{
    const QJsonArray r = o.value("rect").toArray();
    return r.size() == 4 ? QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()) : QRect();
}

int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The distance of `c` to the nearest colour between `from` and `to`.
int distanceToBlend(QColor c, QColor from, QColor to)
{
    int best = distance(c, from);
    for (int i = 1; i <= 16; ++i) {
        const qreal t = i / 16.0;
        const QColor mix = QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                                            from.greenF() + (to.greenF() - from.greenF()) * t,
                                            from.blueF() + (to.blueF() - from.blueF()) * t);
        best = std::min(best, distance(c, mix));
    }
    return best;
}

// The share of the pixels of `area` within `tolerance` of the blend of `from` and `to`.
qreal shareNear(const QImage& image, const QRect& area, QColor from, QColor to, int tolerance)
{
    const QRect in = area.intersected(image.rect());
    if (in.isEmpty())
        return 0;
    int near = 0, all = 0;
    for (int y = in.top(); y <= in.bottom(); y += 2) {
        for (int x = in.left(); x <= in.right(); x += 2) {
            ++all;
            if (distanceToBlend(image.pixelColor(x, y), from, to) <= tolerance)
                ++near;
        }
    }
    return qreal(near) / all;
}

// The X server's own view of a window: its pixels as the server holds them, and the close a
// window manager sends.
class XConnection {
public:
    explicit XConnection(const QByteArray& display) { c_ = xcb_connect(display.constData(), nullptr); }
    ~XConnection()
    {
        if (c_)
            xcb_disconnect(c_);
    }
    bool ok() const { return c_ && !xcb_connection_has_error(c_); }

    QImage grab(quint32 window, QSize size)
    {
        xcb_get_image_cookie_t cookie = xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                                      quint16(size.width()), quint16(size.height()), ~0u);
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(xcb_get_image_reply(c_, cookie, nullptr),
                                                                           &std::free);
        if (!reply || reply->depth != 24)
            return {};
        const int length = xcb_get_image_data_length(reply.get());
        if (length < size.width() * size.height() * 4)
            return {};
        // 24-bit depth on a 32-bit pixel, little-endian: Qt's RGB32.
        QImage image(xcb_get_image_data(reply.get()), size.width(), size.height(), size.width() * 4,
                     QImage::Format_RGB32);
        return image.copy();
    }

    void close(quint32 window)
    {
        const xcb_atom_t protocols = atom("WM_PROTOCOLS");
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof(event));
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = protocols;
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(c_);
    }

private:
    xcb_atom_t atom(const char* name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, quint16(std::strlen(name)), name), nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_connection_t* c_ = nullptr;
};

} // namespace

class TstRealDisplay : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QProcess xvfb_;
    QProcess backoffice_;
    QProcess app_;
    QByteArray display_;
    QString base_;
    std::unique_ptr<XConnection> x_;
    QLocalSocket probe_;
    quint32 window_ = 0;
    QSize size_;
    // The repairs list as the first road left it, on the "Ready" tab.
    QRect readyList_;

    // One request to the probe inside the application; an empty object when it does not answer.
    QJsonObject ask(const QJsonObject& request)
    {
        if (probe_.state() != QLocalSocket::ConnectedState)
            return {};
        probe_.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        if (!probe_.waitForBytesWritten(5000))
            return {};
        while (!probe_.canReadLine()) {
            if (!probe_.waitForReadyRead(10000))
                return {};
        }
        return QJsonDocument::fromJson(probe_.readLine()).object();
    }

    QJsonObject find(const QString& name) { return ask({{"cmd", "find"}, {"name", name}}); }

    QString tree() { return ask({{"cmd", "tree"}}).value("tree").toString(); }

    QStringList texts()
    {
        QStringList out;
        for (const QJsonValue& v : ask({{"cmd", "texts"}}).value("texts").toArray())
            out.append(v.toString());
        return out;
    }

    // A visible widget (by object name or class), else a reason.
    QString shown(const QString& name, QRect* where = nullptr)
    {
        const QJsonObject o = find(name);
        if (!o.value("visible").toBool())
            return name + QStringLiteral(" is not on screen");
        if (where)
            *where = rectOf(o);
        return {};
    }

    // The widget a request finds, once it has stayed in place for a while (pages and sheets
    // slide in, and a loaded machine may hold a frame for long).
    QString settled(const QJsonObject& request, QRect* where)
    {
        QRect last;
        QElapsedTimer still;
        const QString why = waitFor(
            [&] {
                const QJsonObject o = ask(request);
                const QRect now = rectOf(o);
                if (!o.value("visible").toBool() || now.isEmpty()) {
                    last = {};
                    return QStringLiteral("not shown: ") + request.value("name").toString()
                           + request.value("text").toString();
                }
                if (now != last) {
                    last = now;
                    still.start();
                }
                return still.elapsed() >= 600 ? QString() : QStringLiteral("still moving");
            },
            kStepMs);
        *where = last;
        return why;
    }

    bool xdotool(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral("xdotool"), args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            qWarning() << "xdotool" << args << p.readAllStandardError();
            return false;
        }
        return true;
    }

    // A real click, through the X server, at a point of the main window.
    bool click(QPoint at)
    {
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window_),
                        QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                        QStringLiteral("1")});
    }

    bool type(const QString& text)
    {
        return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    }

    bool key(const QString& name) { return xdotool({QStringLiteral("key"), name}); }

    // What the shell must show on the real window, else what it does not.
    QString shellOnScreen(bool rtl)
    {
        QRect header, sidebar, active, sheet;
        for (const auto& [name, rect] :
             {std::pair{QStringLiteral("wideHeader"), &header}, std::pair{QStringLiteral("sidebar"), &sidebar},
              std::pair{QStringLiteral("/dashboard"), &active}, std::pair{QStringLiteral("shellContent"), &sheet}}) {
            if (QString why = shown(name, rect); !why.isEmpty())
                return why;
        }
        if (find(QStringLiteral("shellPage")).value("rtl").toBool() != rtl)
            return QStringLiteral("the shell is not laid out %1").arg(rtl ? "right to left" : "left to right");
        // The sidebar stands on the start side.
        if ((sidebar.center().x() > size_.width() / 2) != rtl)
            return QStringLiteral("the sidebar is on the wrong side: %1").arg(sidebar.x());

        const QImage image = x_->grab(window_, size_);
        if (image.isNull())
            return QStringLiteral("the window's pixels cannot be read");
        const QColor dark = AppColors::dark.color(), darker = AppColors::darker.color();
        const QColor lime = AppColors::lime.color(), limeDeep = AppColors::limeDeep.color();
        const QColor page = AppColors::page.color();
        struct Expect {
            const char* what;
            QRect area;
            QColor from, to;
            int tolerance;
            qreal share;
        };
        const QList<Expect> expected{
            {"the header's dark background", header, dark, darker, 60, 0.6},
            {"the sidebar's dark background", sidebar, dark, darker, 60, 0.6},
            {"the lime pill of the active entry", active.adjusted(8, 8, -8, -8), lime, limeDeep, 40, 0.5},
            // Below the page's title, where the sheet shows its own colour.
            {"the light content sheet",
             sheet.adjusted(sheet.width() / 10, sheet.height() - 60, -sheet.width() / 10, -20), page, page, 12, 0.8},
        };
        for (const Expect& e : expected) {
            const qreal share = shareNear(image, e.area, e.from, e.to, e.tolerance);
            if (share < e.share) {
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

    // A failure's message; the widget tree and the window's pixels go beside the test's output.
    QString failure(const QString& why)
    {
        qInfo().noquote() << tree();
        if (x_ && window_)
            x_->grab(window_, size_).save(QDir::current().filePath(QStringLiteral("tst_real_display-failure.png")));
        return why;
    }

    void saveShot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("TV_DISPLAY_SHOTS");
        if (!folder.isEmpty())
            x_->grab(window_, size_).save(QDir(folder).filePath(name));
    }

    // Starts tolvaren with a fresh store in the folder `homeName` and waits for its sign-in page.
    QString launch_(const QString& homeName)
    {
        const QString home = dir_.filePath(homeName);
        if (!QDir().mkpath(home))
            return QStringLiteral("no home folder");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_SCALE_FACTOR", "TOLVAREN_TEST_HOME"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display_));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("TOLVAREN_API_BASE"), base_);
        const QString socket = dir_.filePath(homeName + QStringLiteral("-probe"));
        env.insert(QStringLiteral("TV_DISPLAY_PROBE"), socket);
        const QString preload = env.value(QStringLiteral("LD_PRELOAD"));
        env.insert(QStringLiteral("LD_PRELOAD"),
                   QStringLiteral(TV_DISPLAY_PROBE_LIBRARY) + (preload.isEmpty() ? QString() : u' ' + preload));
        // In a sanitized build: the probe comes before the sanitizer's runtime, and the X keyboard
        // library's strndup of the server's names (not NUL-terminated) is no fault of ours.
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   (asan.isEmpty() ? QString() : asan + u':')
                       + QStringLiteral("verify_asan_link_order=0:strict_string_checks=0"));
        app_.setProcessEnvironment(env);
        app_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app_.start(QStringLiteral(TV_APP_BINARY));
        if (!app_.waitForStarted(10000))
            return QStringLiteral("tolvaren did not start");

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
                window_ = w.value("id").toString().toUInt();
                size_ = rectOf(w).size();
                return shown(QStringLiteral("LoginPage"));
            },
            kStartMs);
    }

    // The owner signs in with real key presses.
    QString signIn_()
    {
        // The keyboard goes to the window as a window manager would give it; the field by a click.
        if (!xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window_)}))
            return QStringLiteral("xdotool failed");
        const QJsonObject emailField{{"cmd", "find"}, {"name", "QLineEdit"}};
        QString why = waitFor(
            [&] {
                QRect email;
                if (QString why = settled(emailField, &email); !why.isEmpty())
                    return why;
                if (!click(email.center()) || !type(kOwnerEmail))
                    return QStringLiteral("xdotool failed");
                const QString typed = ask(emailField).value("text").toString();
                if (typed == kOwnerEmail)
                    return QString();
                // A click that missed the field while the page still moved: start the field again.
                for (int i = 0; i < typed.size(); ++i)
                    key(QStringLiteral("BackSpace"));
                return QStringLiteral("the e-mail field holds \"%1\"").arg(typed);
            },
            kStepMs);
        if (!why.isEmpty())
            return why;
        // Return moves on to the password, and Return there signs in.
        if (!key(QStringLiteral("Return")) || !type(kOwnerPassword) || !key(QStringLiteral("Return")))
            return QStringLiteral("xdotool failed");
        return QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // An X server of the test's own; it writes the display number it took.
        xvfb_.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("1400x900x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!xvfb_.waitForStarted(10000))
            QSKIP("no X server can be started here (Xvfb is missing)");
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
            QSKIP(qPrintable(QStringLiteral("no X server can be started here: ") + started));
        display_ = ':' + xvfb_.readLine().trimmed();
        x_ = std::make_unique<XConnection>(display_);
        if (!x_->ok())
            QSKIP("the X server started here does not answer");
        qputenv("DISPLAY", display_);

        backoffice_.start(QStringLiteral(TV_BACKOFFICE_BINARY), {QStringLiteral("--port"), QStringLiteral("0")});
        QVERIFY(backoffice_.waitForStarted(10000));
        const QString listening = waitFor(
            [this] {
                while (backoffice_.canReadLine()) {
                    const QString line = QString::fromUtf8(backoffice_.readLine()).trimmed();
                    if (line.startsWith(QLatin1String("listening on ")))
                        base_ = line.mid(13);
                }
                return base_.isEmpty() ? QStringLiteral("the test back office did not report its port") : QString();
            },
            kStartMs);
        QVERIFY2(listening.isEmpty(), qPrintable(listening));
    }

    void cleanupTestCase()
    {
        for (QProcess* p : {&app_, &backoffice_, &xvfb_}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(10000)) {
                    p->kill();
                    p->waitForFinished();
                }
            }
        }
    }

    // One run as a user makes it: each step needs the one before.
    void signInSwitchLanguageAndExit()
    {
        QString why = launch_(QStringLiteral("home"));
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        // A fresh store opens in Arabic.
        QVERIFY(find(QStringLiteral("LoginPage")).value("rtl").toBool());
        why = signIn_();
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));

        why = waitFor([&] { return shellOnScreen(true); }, kStepMs);
        saveShot(QStringLiteral("shell-ar.png"));
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));

        // English, by clicks: the language pill, then the row in the sheet once it has stopped
        // sliding. A click a loaded machine took while the sheet still moved is made again.
        const QJsonObject englishRow{{"cmd", "text"}, {"text", "English"}};
        const QJsonObject languagePill{{"cmd", "find"}, {"name", "LanguagePill"}};
        for (int attempt = 0; attempt < 3 && find(QStringLiteral("shellPage")).value("rtl").toBool(); ++attempt) {
            QRect pill, english;
            if (!ask(englishRow).value("found").toBool()) {
                QVERIFY2(settled(languagePill, &pill).isEmpty(), qPrintable(failure(QStringLiteral("no pill"))));
                QVERIFY(click(pill.center()));
            }
            why = settled(englishRow, &english);
            QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
            QVERIFY(click(english.center()));
            why = waitFor(
                [&] { return ask(englishRow).value("found").toBool() ? QStringLiteral("the sheet stays") : QString(); },
                kStepMs / 3);
        }

        why = waitFor([&] { return shellOnScreen(false); }, kStepMs);
        saveShot(QStringLiteral("shell-en.png"));
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        // The texts follow in place: none of those shown is left in Arabic (the shop's data is
        // Latin), and the sidebar's support card reads its English text.
        const QString supportTitle =
            TextTables::bundled().value(QStringLiteral("en")).value(QStringLiteral("support.title"));
        QVERIFY(!supportTitle.isEmpty());
        why = waitFor(
            [&] {
                const QStringList now = texts();
                if (!now.contains(supportTitle))
                    return QStringLiteral("\"%1\" is not shown; shown: %2").arg(supportTitle, now.join(u'|'));
                for (const QString& text : now) {
                    if (hasArabicLetters(text))
                        return QStringLiteral("still in Arabic: ") + text;
                }
                return QString();
            },
            kStepMs);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));

        // The fault guide: its sidebar entry, the demo shop's faults, and one of them in its sheet.
        QRect guideEntry, faultTile, sheet;
        why = settled({{"cmd", "find"}, {"name", "/guide"}}, &guideEntry);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        QVERIFY(click(guideEntry.center()));
        why = settled({{"cmd", "find"}, {"name", "fault.12"}}, &faultTile);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        for (const char* title : {"Battery drains fast", "Cracked or black screen"}) {
            const QString wanted = QString::fromUtf8(title);
            QVERIFY2(texts().contains(wanted), qPrintable(failure(wanted + QStringLiteral(" is not shown"))));
        }
        saveShot(QStringLiteral("guide-en.png"));
        QVERIFY(click(faultTile.center()));
        why = settled({{"cmd", "find"}, {"name", "faultSheet"}}, &sheet);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        why = waitFor(
            [&] {
                const QJsonObject title = find(QStringLiteral("faultTitle"));
                if (title.value("text").toString() != QLatin1String("Battery drains fast"))
                    return QStringLiteral("the sheet's title reads \"%1\"").arg(title.value("text").toString());
                // The sheet's own surface at its start margin, where no section is drawn.
                const QImage image = x_->grab(window_, size_);
                const QRect margin(sheet.x() + 3, sheet.y() + sheet.height() / 3, 12, sheet.height() / 3);
                const QColor card = AppColors::card.color();
                const qreal share = shareNear(image, margin, card, card, 12);
                return share >= 0.9 ? QString()
                                    : QStringLiteral("the sheet's surface is missing (%1 %)").arg(qRound(share * 100));
            },
            kStepMs);
        saveShot(QStringLiteral("guide-fault-en.png"));
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        QVERIFY(texts().contains(QStringLiteral("Symptoms")));
        QVERIFY(key(QStringLiteral("Escape")));
        why = waitFor(
            [&] {
                return find(QStringLiteral("faultSheet")).value("found").toBool() ? QStringLiteral("the sheet stays")
                                                                                  : QString();
            },
            kStepMs);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));

        // The repairs: the section from the sidebar shows the demo shop's tickets in its table
        // (the newest wait, so the pending colour is among the status chips), and the "Ready" tab
        // leaves only ready tickets.
        QRect repairsEntry, tabs, list;
        why = settled({{"cmd", "find"}, {"name", "/repairs"}}, &repairsEntry);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        QVERIFY(click(repairsEntry.center()));
        why = settled({{"cmd", "find"}, {"name", "repairsList"}}, &list);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        why = settled({{"cmd", "find"}, {"name", "repairsTabs"}}, &tabs);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        const QColor pendingColor = AppColors::status(QStringLiteral("pending")).color();
        const QColor readyColor = AppColors::status(QStringLiteral("ready")).color();
        const auto chipPixels = [&](const QImage& image, const QColor& c) { return shareNear(image, list, c, c, 10); };
        why = waitFor(
            [&] {
                const QImage image = x_->grab(window_, size_);
                if (shareNear(image, list, AppColors::card.color(), AppColors::card.color(), 6) < 0.3)
                    return QStringLiteral("no rows in the list");
                return chipPixels(image, pendingColor) > 0 ? QString() : QStringLiteral("no pending repair is shown");
            },
            kStepMs);
        saveShot(QStringLiteral("repairs-en.png"));
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));

        // The pills from the pixels: runs of the card colour (or the chosen pill's primary) along
        // a line above their labels; all, overdue, then the statuses in their order.
        const int line = tabs.center().y() - 9;
        const auto pills = [&](const QImage& image) {
            QList<std::pair<int, int>> runs;
            int start = -1;
            for (int x = tabs.left(); x <= tabs.right() + 1; ++x) {
                const bool inPill = x <= tabs.right()
                                    && (distance(image.pixelColor(x, line), AppColors::card.color()) <= 10
                                        || distance(image.pixelColor(x, line), AppColors::primary.color()) <= 30
                                        || distance(image.pixelColor(x, line), readyColor) <= 30);
                if (inPill && start < 0)
                    start = x;
                if (!inPill && start >= 0) {
                    if (x - start >= 30)
                        runs.append({start, x - 1});
                    start = -1;
                }
            }
            return runs;
        };
        const QList<std::pair<int, int>> found = pills(x_->grab(window_, size_));
        QVERIFY2(found.size() >= 6, qPrintable(failure(QStringLiteral("%1 pills seen").arg(found.size()))));
        const std::pair<int, int> ready = found.at(5);
        QVERIFY(click(QPoint((ready.first + ready.second) / 2, tabs.center().y())));
        why = waitFor(
            [&] {
                const QImage image = x_->grab(window_, size_);
                const QColor pill = image.pixelColor((ready.first + ready.second) / 2, line);
                if (distance(pill, readyColor) > 30)
                    return QStringLiteral("the Ready tab is not chosen");
                if (chipPixels(image, pendingColor) > 0)
                    return QStringLiteral("pending repairs are still listed");
                return chipPixels(image, readyColor) > 0 ? QString() : QStringLiteral("no ready repair is shown");
            },
            kStepMs);
        saveShot(QStringLiteral("repairs-ready-en.png"));
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        readyList_ = list;
    }

    // On the "Ready" tab left by the road above, in a narrower window: a long press on the first
    // ticket opens the status sheet; with the WhatsApp switch turned off, "In progress" changes the ticket, a
    // toast confirms it and the ticket leaves the tab.
    void aLongPressChangesATicketsStatus()
    {
        QVERIFY2(readyList_.isValid(), "the repairs list was not reached");
        // Below 992 pixels the list shows cards, which take the long press (the wide table has
        // its status chip and its context menu instead).
        QVERIFY(xdotool({QStringLiteral("windowsize"), QString::number(window_), QStringLiteral("900"),
                         QString::number(size_.height())}));
        QString resized = waitFor(
            [&] {
                const QRect now = rectOf(ask({{"cmd", "window"}}));
                if (now.width() != 900)
                    return QStringLiteral("the window is %1 wide").arg(now.width());
                size_ = now.size();
                return QString();
            },
            kStepMs);
        QVERIFY2(resized.isEmpty(), qPrintable(failure(resized)));
        resized = settled({{"cmd", "find"}, {"name", "repairsList"}}, &readyList_);
        QVERIFY2(resized.isEmpty(), qPrintable(failure(resized)));
        const QColor readyColor = AppColors::status(QStringLiteral("ready")).color();
        // The first row: where the first ready chip is painted.
        int rowY = -1;
        const QString seen = waitFor(
            [&] {
                const QImage image = x_->grab(window_, size_);
                for (int y = readyList_.top(); y <= readyList_.bottom() && rowY < 0; ++y) {
                    for (int x = readyList_.left(); x <= readyList_.right(); x += 2) {
                        if (distance(image.pixelColor(x, y), readyColor) <= 10) {
                            rowY = y + 6;
                            break;
                        }
                    }
                }
                return rowY >= 0 ? QString() : QStringLiteral("no ready ticket is shown");
            },
            kStepMs);
        QVERIFY2(seen.isEmpty(), qPrintable(failure(seen)));
        const int readyBefore =
            qRound(shareNear(x_->grab(window_, size_), readyList_, readyColor, readyColor, 10) * 1e6);
        const QPoint at(readyList_.left() + 24, rowY);
        QVERIFY(
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window_),
                     QString::number(at.x()), QString::number(at.y()), QStringLiteral("mousedown"), QStringLiteral("1"),
                     QStringLiteral("sleep"), QStringLiteral("0.9"), QStringLiteral("mouseup"), QStringLiteral("1")}));
        QRect sheet, waSwitch, option;
        QString why = settled({{"cmd", "find"}, {"name", "statusSheet"}}, &sheet);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        QVERIFY(texts().contains(QStringLiteral("Change status")));
        saveShot(QStringLiteral("repairs-status-sheet-en.png"));
        why = settled({{"cmd", "find"}, {"name", "waAfterStatus"}}, &waSwitch);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        QVERIFY(click(waSwitch.center()));
        why = settled({{"cmd", "find"}, {"name", "statusOption_progress"}}, &option);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        QVERIFY(click(option.center()));
        why = waitFor(
            [&] {
                if (find(QStringLiteral("statusSheet")).value("found").toBool())
                    return QStringLiteral("the status sheet stays");
                return find(QStringLiteral("ToastView")).value("visible").toBool()
                           ? QString()
                           : QStringLiteral("no toast confirms the change");
            },
            kStepMs);
        saveShot(QStringLiteral("repairs-status-changed-en.png"));
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        // The changed ticket leaves the "Ready" tab: fewer ready chips than before.
        why = waitFor(
            [&] {
                const int now =
                    qRound(shareNear(x_->grab(window_, size_), readyList_, readyColor, readyColor, 10) * 1e6);
                return now < readyBefore ? QString() : QStringLiteral("the ticket is still on the Ready tab");
            },
            kStepMs);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
    }

    void closingTheWindowExitsCleanly()
    {
        QVERIFY2(window_, "no window was shown");
        // Closed as a window manager closes a window: a clean exit.
        probe_.disconnectFromServer();
        x_->close(window_);
        QVERIFY2(app_.waitForFinished(kStepMs), "tolvaren did not exit after its window was closed");
        QCOMPARE(app_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app_.exitCode(), 0);
    }

    // The intake's main road: from the shell's add button through the four steps to the new
    // repair's detail, with real clicks and key presses.
    void intakeMainRoad()
    {
        QString why = launch_(QStringLiteral("intake-home"));
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        why = signIn_();
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        why = waitFor([&] { return shellOnScreen(true); }, kStepMs);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));

        // A phone-wide window, where the shell's centre button adds a repair.
        QVERIFY(xdotool(
            {QStringLiteral("windowsize"), QString::number(window_), QStringLiteral("760"), QStringLiteral("860")}));
        QRect at;
        why = settled({{"cmd", "find"}, {"name", "centreButton"}}, &at);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        size_ = rectOf(ask({{"cmd", "window"}})).size();
        QVERIFY(click(at.center()));
        why = settled({{"cmd", "find"}, {"name", "ClientStep"}}, &at);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        saveShot(QStringLiteral("intake-client-ar.png"));

        // A new customer, typed in.
        QVERIFY2(settled({{"cmd", "find"}, {"name", "newClient"}}, &at).isEmpty(), qPrintable(failure("no segment")));
        QVERIFY(click(at.center()));
        for (const auto& [field, text] :
             {std::pair{"clientName", "Ayla Demir"}, std::pair{"clientPhone", "05551234567"}}) {
            why = settled({{"cmd", "find"}, {"name", QString::fromLatin1(field)}}, &at);
            QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
            QVERIFY(click(at.center()));
            QVERIFY(type(QString::fromLatin1(text)));
        }
        const auto next = [&] {
            QRect button;
            const QString missing = settled({{"cmd", "find"}, {"name", "formNext"}}, &button);
            return missing.isEmpty() && click(button.center());
        };
        QVERIFY(next());

        // The device step: the first device, then its first brand.
        why = settled({{"cmd", "find"}, {"name", "DeviceStep"}}, &at);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        QVERIFY2(settled({{"cmd", "find"}, {"name", "device"}}, &at).isEmpty(), qPrintable(failure("no device")));
        QVERIFY(click(at.center()));
        why = settled({{"cmd", "text"}, {"text", "Apple"}}, &at);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        QVERIFY(click(at.center()));
        saveShot(QStringLiteral("intake-device-ar.png"));
        QVERIFY(next());

        // The problem.
        why = settled({{"cmd", "find"}, {"name", "problemField"}}, &at);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        QVERIFY(click(at.center()));
        QVERIFY(type(QStringLiteral("Screen cracked")));
        QVERIFY(next());

        // The price, and Save: the form closes and the new repair's detail follows.
        why = settled({{"cmd", "find"}, {"name", "MoneyStep"}}, &at);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        saveShot(QStringLiteral("intake-money-ar.png"));
        QVERIFY(next());
        // Until the detail page comes, its route shows the coming-soon page with that text as its
        // title too (the dashboard's own title is its name).
        const QString soon = TextTables::bundled().value(QStringLiteral("ar")).value(QStringLiteral("common.soon"));
        QVERIFY(!soon.isEmpty());
        why = waitFor(
            [&] {
                if (find(QStringLiteral("RepairFormPage")).value("found").toBool())
                    return QStringLiteral("the form stays open");
                if (find(QStringLiteral("RepairDetailPage")).value("visible").toBool())
                    return QString();
                return texts().count(soon) >= 2 ? QString() : QStringLiteral("no detail page is shown");
            },
            kStepMs);
        saveShot(QStringLiteral("intake-saved-ar.png"));
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));

        probe_.disconnectFromServer();
        x_->close(window_);
        QVERIFY2(app_.waitForFinished(kStepMs), "tolvaren did not exit after its window was closed");
        QCOMPARE(app_.exitCode(), 0);
    }

    // A repair's detail: the repairs from the sidebar, a ticket of the table opened by a click
    // shows its dark head card and its cards, and the page's back button returns to the list.
    void aRepairsDetailAndBack()
    {
        QString why = launch_(QStringLiteral("detail-home"));
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        why = signIn_();
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        why = waitFor([&] { return shellOnScreen(true); }, kStepMs);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        QRect repairsEntry, list;
        why = settled({{"cmd", "find"}, {"name", "/repairs"}}, &repairsEntry);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        QVERIFY(click(repairsEntry.center()));
        why = settled({{"cmd", "find"}, {"name", "repairsList"}}, &list);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        why = waitFor(
            [&] {
                const QImage image = x_->grab(window_, size_);
                return shareNear(image, list, AppColors::card.color(), AppColors::card.color(), 6) >= 0.3
                           ? QString()
                           : QStringLiteral("no rows in the list");
            },
            kStepMs);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));

        // The first row of the table, under its header; a click the loaded machine lost is made again.
        QRect hero;
        for (int attempt = 0; attempt < 3; ++attempt) {
            QVERIFY(click(QPoint(list.center().x(), list.top() + 70)));
            why = settled({{"cmd", "find"}, {"name", "hero"}}, &hero);
            if (why.isEmpty())
                break;
        }
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        const auto arabic = TextTables::bundled().value(QStringLiteral("ar"));
        why = waitFor(
            [&] {
                const QImage image = x_->grab(window_, size_);
                const QColor dark = AppColors::darkFixed.color();
                const qreal share = shareNear(image, hero.adjusted(hero.width() / 3, 12, -12, -12), dark, dark, 40);
                if (share < 0.4)
                    return QStringLiteral("the head card is not dark (%1 %)").arg(qRound(share * 100));
                const QStringList now = texts();
                for (const char* key : {"repair.device_problem", "repair.print"}) {
                    const QString wanted = arabic.value(QString::fromLatin1(key));
                    if (wanted.isEmpty() || !now.contains(wanted))
                        return QStringLiteral("\"%1\" is not shown").arg(wanted);
                }
                return QString();
            },
            kStepMs);
        saveShot(QStringLiteral("repair-detail-ar.png"));
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));

        QRect back;
        why = settled({{"cmd", "find"}, {"name", "pageBack"}}, &back);
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));
        QVERIFY(click(back.center()));
        why = waitFor(
            [&] {
                if (find(QStringLiteral("hero")).value("visible").toBool())
                    return QStringLiteral("the detail stays");
                return shown(QStringLiteral("repairsList"));
            },
            kStepMs);
        saveShot(QStringLiteral("repair-detail-back-ar.png"));
        QVERIFY2(why.isEmpty(), qPrintable(failure(why)));

        probe_.disconnectFromServer();
        x_->close(window_);
        QVERIFY2(app_.waitForFinished(kStepMs), "tolvaren did not exit after its window was closed");
        QCOMPARE(app_.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TstRealDisplay)
#include "tst_real_display.moc"
