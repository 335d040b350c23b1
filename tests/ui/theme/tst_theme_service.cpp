// The theme mode, the dark flag and its restart, the toolkit theme and the motion switch.
#include "core/state/obs.h"
#include "core/storage/app_storage.h"
#include "ui/nav/animations.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_service.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QtTest>

// Drives the one ThemeService instance through mode changes and checks what follows: the dark
// flag, the rebuild count, the queued restart, the colours tokens give, and the applied palette
// and style sheet. The system's preference comes from systemDark_ and a restart merely raises
// restarts_, through two hooks that initTestCase installs. The service outlives each test, so init
// brings it back to light with no restart pending. A test changes the mode, reads the flag and the
// rebuild count at once, and calls settle() before it expects a restart. The last two tests turn
// to the motion switch.
class ThemeServiceTest : public QObject {
    Q_OBJECT

    bool systemDark_ = false;
    // Calls of the restart hook since the last reset. It rises when the event loop turns, not
    // inside setMode.
    int restarts_ = 0;

    ThemeService& theme() { return ThemeService::I(); }

    // Lets the queued restart run, if one was asked for.
    static void settle() { QCoreApplication::processEvents(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Storage comes up first: setMode writes the mode there and the service's init reads it
        // back.
        AppStorage::init();
        // The lambda reads the field at each call, so a test changes the system by assigning
        // systemDark_. The service notices at its next setMode, init or
        // didChangePlatformBrightness.
        theme().setSystemPrefersDark([this] { return systemDark_; });
        theme().setRestartHook([this] { ++restarts_; });
    }

    void init()
    {
        systemDark_ = false;
        // A test may end in dark, or with a restart still queued, as tokenFollowsMode does after
        // two flips. Setting light and settling lets that restart run here; zeroing the counter
        // before settle() would charge it to the next test.
        theme().setMode(QStringLiteral("light"));
        settle();
        restarts_ = 0;
    }

    void autoOnDarkSystemStartsDark()
    {
        QVERIFY(!ThemeService::isDark());
        // Written straight to storage, past setMode, so the service is still light when init reads
        // the mode, as at a program start.
        AppStorage::setThemeMode(QStringLiteral("auto"));
        systemDark_ = true;
        // Counts are compared with a starting value, since the service keeps counting across
        // tests.
        const int rebuilds = theme().rebuildCount().get();

        theme().init();
        QVERIFY(ThemeService::isDark());
        QCOMPARE(AppColors::card.color().rgba(), QRgb(0xFF151E1B));
        settle();
        // The first frame is already dark: nothing to restart.
        QCOMPARE(restarts_, 0);
        QCOMPARE(theme().rebuildCount().get(), rebuilds);
    }

    void tokenFollowsMode()
    {
        // Taken once, before the mode changes: the token looks its colour up at each reading. The
        // same object gives red 0x12 from FF124E4A in light and 0x37 from FF379683 in dark.
        const TvColor token = AppColors::primary;
        QCOMPARE(token.color().rgba(), QRgb(0xFF124E4A));
        QCOMPARE(token.r(), 0x12);
        theme().setMode(QStringLiteral("dark"));
        QCOMPARE(token.color().rgba(), QRgb(0xFF379683));
        QCOMPARE(QColor(token).green(), 0x96);
        QCOMPARE(token.r(), 0x37);
        QCOMPARE(AppColors::white12.a(), 0x14);
        theme().setMode(QStringLiteral("light"));
        QCOMPARE(AppColors::white12.a(), 0x1F);
        // A quarter of 255 is 63.75, which rounds to 64.
        QCOMPARE(AppColors::primary.withOpacity(0.25).alpha(), 64);
    }

    void modeChanges_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("systemDark");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("dark");
        // Also the number of rebuilds expected. It is 1 where the dark flag flips and 0 where only
        // the mode's name changes, as from auto on a dark system to dark.
        QTest::addColumn<int>("restarts");

        QTest::newRow("light to dark") << "light" << false << "dark" << true << 1;
        QTest::newRow("dark to light") << "dark" << false << "light" << false << 1;
        QTest::newRow("light to auto on dark system") << "light" << true << "auto" << true << 1;
        QTest::newRow("auto on dark system to dark") << "auto" << true << "dark" << true << 0;
        QTest::newRow("light to auto on light system") << "light" << false << "auto" << false << 0;
        QTest::newRow("dark to dark") << "dark" << false << "dark" << true << 0;
        // The unknown name is stored as given, yet the flag reads light; starting from dark makes
        // that one flip.
        QTest::newRow("unknown mode reads light") << "dark" << true << "sepia" << false << 1;
    }

    void modeChanges()
    {
        QFETCH(QString, from);
        QFETCH(bool, systemDark);
        QFETCH(QString, to);
        QFETCH(bool, dark);
        QFETCH(int, restarts);

        // Set before the starting mode, which may be auto. In the row from auto to dark the start
        // must already be dark, or the step under test would count as a flip.
        systemDark_ = systemDark;
        theme().setMode(from);
        settle();
        restarts_ = 0;
        const int rebuilds = theme().rebuildCount().get();
        int heard = 0;
        // Subscribing must not call the listener by itself: the rows without a flip expect heard
        // to stay 0.
        const Subscription sub = theme().rebuildCount().listen([&](const int&) { ++heard; });

        theme().setMode(to);
        QCOMPARE(AppStorage::themeMode(), to);
        QCOMPARE(ThemeService::isDark(), dark);
        // The rebuild happens inside setMode, so it is counted before the event loop runs.
        QCOMPARE(theme().rebuildCount().get(), rebuilds + restarts);
        QCOMPARE(heard, restarts);
        // The restart comes after the rebuild, once the event loop has turned.
        QCOMPARE(restarts_, 0);
        settle();
        QCOMPARE(restarts_, restarts);
    }

    void flipsBeforeTheLandingShareIt()
    {
        const int rebuilds = theme().rebuildCount().get();
        theme().setMode(QStringLiteral("dark"));
        theme().setMode(QStringLiteral("light"));
        // Each flip rebuilds at once, while the restart is queued a single time for both. It still
        // comes although the mode ends where it began.
        QCOMPARE(theme().rebuildCount().get(), rebuilds + 2);
        settle();
        QCOMPARE(restarts_, 1);
    }

    void autoFollowsSystem()
    {
        theme().setMode(QStringLiteral("auto"));
        settle();
        QVERIFY(!ThemeService::isDark());

        systemDark_ = true;
        // Assigning the field tells the service nothing; this call makes it read the system again.
        theme().didChangePlatformBrightness();
        QVERIFY(ThemeService::isDark());
        settle();
        QCOMPARE(restarts_, 1);

        // The same reading again changes nothing.
        theme().didChangePlatformBrightness();
        settle();
        QCOMPARE(restarts_, 1);

        systemDark_ = false;
        theme().didChangePlatformBrightness();
        QVERIFY(!ThemeService::isDark());
        settle();
        QCOMPARE(restarts_, 2);
    }

    void fixedModeIgnoresSystem()
    {
        theme().setMode(QStringLiteral("light"));
        systemDark_ = true;
        theme().didChangePlatformBrightness();
        QVERIFY(!ThemeService::isDark());
        settle();
        QCOMPARE(restarts_, 0);
    }

    void appliedThemeFollowsFlag()
    {
        auto& app = *qApp;
        AppTheme::apply(app);
        QCOMPARE(QApplication::palette().color(QPalette::Window).rgba(), QRgb(0xFFF5F6F1));
        QCOMPARE(QApplication::palette().color(QPalette::Base).rgba(), QRgb(0xFFFFFFFF));
        // HexArgb gives "#ff124e4a", so the sheet has to spell the colour with its alpha and in
        // lower case; "#124e4a" would not match.
        QVERIFY(qApp->styleSheet().contains(QColor(0xFF124E4A).name(QColor::HexArgb)));

        theme().setMode(QStringLiteral("dark"));
        AppTheme::apply(app);
        QCOMPARE(QApplication::palette().color(QPalette::Window).rgba(), QRgb(0xFF0E1513));
        QCOMPARE(QApplication::palette().color(QPalette::Text).rgba(), QRgb(0xFFE4EBE8));
        QVERIFY(qApp->styleSheet().contains(QColor(0xFF379683).name(QColor::HexArgb)));
        QCOMPARE(AppTheme::snackBarBackground().rgba(), QRgb(0xFF202B27));
        // The style sheet reaches stock widgets: a text field in the card colour with its border.
        QLineEdit field;
        field.resize(200, 60);
        // The field is never shown, so it is polished by hand to take on the style sheet before it
        // is drawn.
        field.ensurePolished();
        QImage image(field.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        field.render(&image);
        // In a field of 200 by 60, (100, 30) is the middle of the fill, while (0, 30) and (100, 0)
        // are the middles of the left and top edges, away from the corners.
        QCOMPARE(image.pixel(100, 30), QRgb(0xFF151E1B));
        QCOMPARE(image.pixel(0, 30), QRgb(0xFF2A3632));
        QCOMPARE(image.pixel(100, 0), QRgb(0xFF2A3632));
        settle();
        // Installing the application's own palette is no platform change: no second restart.
        QCOMPARE(restarts_, 1);
        theme().setMode(QStringLiteral("light"));
        QCOMPARE(AppTheme::snackBarBackground().rgba(), QRgb(0xFF16302B));
    }

    void defaultSystemReadingIsThePlatformsPalette()
    {
        // The offscreen platform's palette is light; the application's dark palette laid
        // over it must not be taken for the system's preference.
        theme().setMode(QStringLiteral("dark"));
        // The dark palette goes on first, so that a reading taken from QApplication::palette()
        // would wrongly answer dark below.
        AppTheme::apply(*qApp);
        QCOMPARE(QApplication::palette().color(QPalette::Window).rgba(), QRgb(0xFF0E1513));
        // An empty function takes the test's reading away and leaves the service to its own.
        theme().setSystemPrefersDark({});
        theme().setMode(QStringLiteral("auto"));
        QVERIFY(!ThemeService::isDark());
        // initTestCase installs this reading once for the whole run, so it has to be put back for
        // the tests that follow.
        theme().setSystemPrefersDark([this] { return systemDark_; });
    }

    void motionToggle()
    {
        Motion::init();
        QVERIFY(Motion::enabled().get());
        QVERIFY(Motion::on());
        QVERIFY(Animations::enabled());

        Motion::toggle();
        QVERIFY(!Motion::enabled().get());
        QVERIFY(!Motion::on());
        QVERIFY(!Animations::enabled());
        // Reloading before the comparison checks the value that reached storage, not just the one
        // in memory.
        AppStorage::reload();
        QCOMPARE(AppStorage::motion(), false);

        // Back on, which is also the state reducedMotionWins expects to find after Motion::init.
        Motion::toggle();
        AppStorage::reload();
        QCOMPARE(AppStorage::motion(), true);
        QVERIFY(Animations::enabled());
    }

    void reducedMotionWins()
    {
        Motion::init();
        QVERIFY(Motion::enabled().get());
        Motion::setReduceMotionProvider([] { return true; });
        // The user's switch was on just above, so it is the provider alone that turns motion off.
        QVERIFY(!Motion::on());
        QVERIFY(!Animations::enabled());
        Motion::setReduceMotionProvider({});
        QVERIFY(Motion::on());
    }
};

QTEST_MAIN(ThemeServiceTest)
#include "tst_theme_service.moc"
