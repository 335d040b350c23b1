// The desktop's preferences as the host hands them to the application: in "auto" the interface
// restarts only when the desktop's dark preference really flips, whatever palette or theme event
// Qt sends meanwhile; decorative animations stop while the desktop asks for fewer; a new text
// size takes effect while the application runs.
#include "app/app_start.h"
#include "app/root_view.h"
#include "core/platform/desktop_preferences.h"
#include "core/storage/app_storage.h"
#include "features/auth/repair_pulse.h"
#include "tests/support/temp_store.h"
#include "ui/kit/feedback/progress_line.h"
#include "ui/kit/feedback/shimmer.h"
#include "ui/nav/animations.h"
#include "ui/nav/navigator.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_service.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// Plays the part of the host: the tests change a DesktopPreferences object and call its callback,
// then look at what the theme, text size and animations made of it. The object is connected once
// in initTestCase(), and all tests share it together with the theme service and the restart
// counter. So init() puts the desktop back to light, normal size and full animations, sets the
// mode to "auto" and zeroes the counter before each test and data row. Tests that change the
// application palette or the animation switch undo that themselves.
class DesktopPreferencesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempStore> store_;
    // The application keeps using this object after followDesktop(), so it must live until
    // AppStart::shutdown() has run.
    DesktopPreferences desktop_;
    // Raised by the restart hook. Tests compare exact counts, which shows a second restart as well
    // as a missing one.
    int restarts_ = 0;

    // As the engine does when the host reads a change.
    void desktopSays(bool dark, bool reduce, double textScale = 1.0)
    {
        // All three values are set before the callback runs, so its reader sees one complete
        // reading. Leaving out textScale puts the size back to 1.0. Events are processed at the
        // end, so that queued work is done before the caller checks anything.
        desktop_.prefersDark = dark;
        desktop_.reduceAnimations = reduce;
        desktop_.textScale = textScale;
        if (desktop_.changed)
            desktop_.changed();
        QCoreApplication::processEvents();
    }

    static QPalette darkPalette()
    {
        QPalette p(QColor(0x20, 0x20, 0x20));
        p.setColor(QPalette::Window, QColor(0x10, 0x10, 0x10));
        p.setColor(QPalette::WindowText, Qt::white);
        return p;
    }

private Q_SLOTS:
    // The order matters: the storage is opened and the desktop connected before the theme service
    // starts, since in "auto" it needs both the stored mode and the desktop's preference.
    void initTestCase()
    {
        store_ = std::make_unique<TempStore>();
        AppStorage::init();
        AppStart::followDesktop(&desktop_);
        ThemeService::I().init();
        ThemeService::I().setRestartHook([this] { ++restarts_; });
        Motion::init();
        AppTheme::apply(*qApp);
    }

    void cleanupTestCase()
    {
        AppStart::shutdown();
        // After the shutdown the callback must be empty, or a later change would call into
        // services that are gone.
        QVERIFY(!desktop_.changed);
        store_.reset();
    }

    // The counter is zeroed last, because going back to light or to "auto" after the previous test
    // may itself restart the interface.
    void init()
    {
        desktopSays(false, false);
        ThemeService::I().setMode(QStringLiteral("auto"));
        QCoreApplication::processEvents();
        QVERIFY(!ThemeService::isDark());
        restarts_ = 0;
    }

    void noRestartWithoutTheDesktop_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("a dark palette for one class of widgets, then a theme event") << "class palette";
        QTest::newRow("the application's own palette laid again") << "own palette";
        QTest::newRow("a theme event to a window") << "theme event";
        QTest::newRow("a dark application palette") << "dark palette";
    }

    void noRestartWithoutTheDesktop()
    {
        QFETCH(QString, event);
        QLabel window(QStringLiteral("x"));
        window.show();
        // Taken before the event and compared afterwards, because the service's own rebuild count
        // could rise without the restart hook being called.
        const int rebuilds = ThemeService::I().rebuildCount().get();
        QEvent theme(QEvent::ThemeChange);
        if (event == QLatin1String("class palette")) {
            // Gives a dark palette to tooltips alone, then tells an ordinary window that the theme
            // changed. Neither says anything about the desktop's preference.
            QApplication::setPalette(darkPalette(), "QToolTip");
            QCoreApplication::sendEvent(&window, &theme);
        } else if (event == QLatin1String("own palette")) {
            AppTheme::apply(*qApp);
        } else if (event == QLatin1String("theme event")) {
            QCoreApplication::sendEvent(&window, &theme);
        } else {
            // The strongest case: the whole application looks dark, yet the desktop has not said
            // so, and the theme must stay light.
            QApplication::setPalette(darkPalette());
        }
        QCoreApplication::processEvents();
        QVERIFY(!ThemeService::isDark());
        QCOMPARE(restarts_, 0);
        QCOMPARE(ThemeService::I().rebuildCount().get(), rebuilds);
        // The palette belongs to the whole application, so the theme's own is laid again for the
        // next row.
        AppTheme::apply(*qApp);
    }

    void aFlipOfTheDesktopRestartsOnce()
    {
        desktopSays(true, false);
        QVERIFY(ThemeService::isDark());
        QCOMPARE(restarts_, 1);
        // The same reading again is no flip.
        desktopSays(true, true);
        // Only the wish for fewer animations changed in that reading, so the count stays at 1.
        QCOMPARE(restarts_, 1);
        desktopSays(false, false);
        QVERIFY(!ThemeService::isDark());
        QCOMPARE(restarts_, 2);

        // A fixed mode does not follow the desktop.
        ThemeService::I().setMode(QStringLiteral("light"));
        desktopSays(true, false);
        QVERIFY(!ThemeService::isDark());
        // Still 2: neither choosing "light" while already light nor the desktop's turn to dark
        // restarts anything.
        QCOMPARE(restarts_, 2);
    }

    // The rows show the limits: 2.0 is cut to 1.25 and 0.5 raised to 0.9, while 1.2 lies between
    // them and is used as it is.
    void textSizeFollowsTheDesktop_data()
    {
        QTest::addColumn<double>("desktop");
        QTest::addColumn<double>("applied");
        QTest::newRow("1.2") << 1.2 << 1.2;
        QTest::newRow("2.0, clamped") << 2.0 << 1.25;
        QTest::newRow("0.5, clamped") << 0.5 << 0.9;
    }

    void textSizeFollowsTheDesktop()
    {
        QFETCH(double, desktop);
        QFETCH(double, applied);
        // Gives a bare widget for any name, with no transition, so that only the route names
        // matter and changes settle without animation.
        Navigator root([](const RouteSettings&) { return PageRoute{new QWidget, RouteTransition::None, {}, {}}; });
        root.makeRoot();
        root.start(QStringLiteral("/app"));

        desktopSays(false, false, desktop);
        QCOMPARE(RootView::textScale(), applied);
        QCOMPARE(AppFonts::textScale(), applied);
        // The base size is 14 pixels: 1.2 gives 16.8, so 17, 1.25 gives 17.5, so 18, and 0.9 gives
        // 12.6, so 13.
        QCOMPARE(QApplication::font().pixelSize(), qRound(14 * applied));
        // The open pages were laid out in the old size: the interface is built again.
        QCOMPARE(root.routeNames(), QStringList{QStringLiteral("/splash")});

        // Goes back to /app and repeats the same reading. The route must stay, since an unchanged
        // size is no reason to build the interface again.
        root.start(QStringLiteral("/app"));
        desktopSays(false, false, desktop);
        QCOMPARE(root.routeNames(), QStringList{QStringLiteral("/app")});
        // Puts the normal size back, because the font scale is shared by the whole process.
        desktopSays(false, false, 1.0);
        QCOMPARE(AppFonts::textScale(), 1.0);
    }

    // Animations run in just one of the four combinations: the user's switch is on and the desktop
    // does not ask for fewer.
    void animationsFollowTheDesktop_data()
    {
        QTest::addColumn<bool>("userSwitch");
        QTest::addColumn<bool>("desktopReduces");
        QTest::addColumn<bool>("on");
        QTest::newRow("switch on, desktop animates") << true << false << true;
        QTest::newRow("switch on, desktop asks for fewer") << true << true << false;
        QTest::newRow("switch off, desktop animates") << false << false << false;
        QTest::newRow("switch off, desktop asks for fewer") << false << true << false;
    }

    void animationsFollowTheDesktop()
    {
        QFETCH(bool, userSwitch);
        QFETCH(bool, desktopReduces);
        QFETCH(bool, on);
        // The switch is changed by toggling, so it is flipped only when it differs from what the
        // row asks for.
        if (Motion::enabled().get() != userSwitch)
            Motion::toggle();
        // Changed while the application runs: read when an animation asks, not at start.
        desktopSays(false, desktopReduces);
        QCOMPARE(Motion::on(), on);
        // Page transitions ask Animations and decorative loops ask Motion, and both have to give
        // the same answer.
        QCOMPARE(Animations::enabled(), on);
        // Turns the switch on again for the next row and for the test of running loops, which
        // expects it on.
        if (!Motion::enabled().get())
            Motion::toggle();
    }

    // The loops already running (the sign-in drawing, a skeleton's sheen, a progress line) stop
    // the moment the desktop asks for fewer animations, and run again when it no longer does.
    void runningLoopsFollowTheDesktopAtOnce()
    {
        desktopSays(false, false);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* pulse = new RepairPulse(120);
        auto* shimmer = new Shimmer(new QLabel(QStringLiteral("row")));
        auto* line = new ProgressLine;
        layout->addWidget(pulse);
        layout->addWidget(shimmer);
        layout->addWidget(line);
        window.show();
        // The loops are checked in a window that is really on screen, since a hidden widget has no
        // reason to animate.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(pulse->isRunning() && shimmer->isRunning() && line->isRunning());

        desktopSays(false, true);
        // Checked without polling: the loops must have stopped by the time desktopSays() returns.
        QVERIFY(!pulse->isRunning());
        QVERIFY(!shimmer->isRunning());
        QVERIFY(!line->isRunning());

        desktopSays(false, false);
        // The same widgets start again by themselves, without being shown anew or rebuilt.
        QVERIFY(pulse->isRunning() && shimmer->isRunning() && line->isRunning());
    }
};

QTEST_MAIN(DesktopPreferencesTest)
#include "tst_desktop_preferences.moc"
