// The sign-in road on the real window: a fresh store opens on the sign-in page in Arabic, the
// owner signs in with real key presses, the window's real pixels show the shell (the dark header
// and sidebar, the lime active entry, the light content sheet; not one flat colour), and the
// application exits 0 when its window is closed as a window manager closes it.

#include "tests/support/display/real_app.h"

using namespace display;

class TstRoadSignIn : public QObject {
    Q_OBJECT

    RealApp app_;

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {.signedIn = false}); }

    void theOwnerSignsInToTheShell()
    {
        // A fresh store opens in Arabic.
        QVERIFY(app_.find(QStringLiteral("LoginPage")).rtl);
        ROAD_CHECK(app_, app_.signIn());
        const QString why = waitFor([&] { return app_.shellOnScreen(true); });
        app_.shot(QStringLiteral("shell-ar.png"));
        ROAD_CHECK(app_, why);
    }

    void closingTheWindowExitsCleanly()
    {
        // Closed as a window manager closes a window: a clean exit.
        app_.closeWindow();
        QVERIFY2(app_.waitForExit(), "tolvaren did not exit after its window was closed");
        QCOMPARE(app_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app_.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TstRoadSignIn)
#include "tst_road_sign_in.moc"
