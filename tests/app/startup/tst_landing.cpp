// Where a start lands, over real HTTP against the test back office: the splash's minimum time,
// the maintenance and update news of "ping", the token and its profile refresh, and offline starts.
#include "tests/app/startup/started_app.h"

#include "core/api/api_client.h"
#include "core/session/session_service.h"
#include "core/storage/app_storage.h"
#include "features/maintenance/maintenance_page.h"
#include "features/splash/splash_landing.h"
#include "features/update/update_page.h"
#include "tests/support/client_fixture.h"

#include <QTcpServer>
#include <QTest>

class TstLanding : public QObject {
    Q_OBJECT

private:
    ClientFixture client_;
    // Bound to the back office inside `client_`, so `client_` must stay declared above it: members
    // are initialised in order of declaration.
    BackofficeFixture& bo_ = client_.bo();

    // An address on which nothing listens: every request fails at once as no connection.
    static QString deadBase()
    {
        // Port 0 lets the system pick a free port. Closing the probe leaves that number with no
        // listener, so a connection is refused instead of timing out.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1").arg(port);
    }

    // Waits for the route first, so that `reachedAt` is asked only about a route that was reached.
    // A failed check returns from this helper alone; the calling test goes on to its own
    // comparisons.
    static void expectAfterMinimum(const StartedApp& app, const QString& route)
    {
        QVERIFY2(StartedApp::waitFor(route, 5000), qPrintable(StartedApp::current()));
        QVERIFY2(app.reachedAt(route) >= SplashLanding::kMinimum.count(),
                 qPrintable(QStringLiteral("landed after %1 ms").arg(app.reachedAt(route))));
    }

private Q_SLOTS:
    void init() { client_.setUp(); }

    void cleanup() { client_.tearDown(); }

    void noTokenLandsAtSignInAfterTheMinimum()
    {
        StartedApp app;
        QVERIFY(app.started());
        QCOMPARE(StartedApp::current(), QStringLiteral("/splash"));
        expectAfterMinimum(app, QStringLiteral("/login"));
        // "ping" is asked even without a token, while "auth_me" is not, as there is no session
        // whose profile could be refreshed.
        QCOMPARE(bo_.log().count(QStringLiteral("ping")), 1);
        QCOMPARE(bo_.log().count(QStringLiteral("auth_me")), 0);
        // The starting "/splash" is not in this list, so one entry means exactly one navigation.
        QCOMPARE(app.routes(), QStringList{QStringLiteral("/login")});
    }

    void tokenRefreshesTheProfileAndOpensTheShell()
    {
        // Stored before the application is built, because the start decides from the stored token
        // whether to refresh the profile.
        AppStorage::setToken(bo_.tokenFor(QStringLiteral("technician")));
        StartedApp app;
        expectAfterMinimum(app, QStringLiteral("/app"));
        QCOMPARE(bo_.log().count(QStringLiteral("auth_me")), 1);
        QCOMPARE(SessionService::I()->role(), QStringLiteral("technician"));
        QVERIFY(AppStorage::profile().has_value());
        // The shell must be the only route on the stack: a splash left beneath it would show up
        // here as a second name.
        QCOMPARE(StartedApp::root()->routeNames(), QStringList{QStringLiteral("/app")});
        // The shell's first page asks the service too: its answers belong to this case.
        QVERIFY(bo_.settle());
    }

    void maintenanceOpensItsPageWithoutRefreshingTheProfile()
    {
        AppStorage::setToken(bo_.tokenFor());
        // Set before the start, so the first "ping" already carries it. The message is compared
        // below to show that the page gets the server's own text.
        bo_.shop().data()["maintenance"] = Json{{"on", true}, {"message", "Back soon"}, {"until", ""}};
        StartedApp app;
        expectAfterMinimum(app, QStringLiteral("/maintenance"));
        QVERIFY(qobject_cast<MaintenancePage*>(StartedApp::root()->currentPage()));
        QCOMPARE(StartedApp::currentArguments().value("message", std::string()), std::string("Back soon"));
        // Lets outstanding requests finish before counting; otherwise an "auth_me" still on its
        // way would be missed and the zero would prove nothing.
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(QStringLiteral("auth_me")), 0);
        QCOMPARE(app.routes(), QStringList{QStringLiteral("/maintenance")});
    }

    void aHigherMinimumVersionForcesTheUpdatePage()
    {
        AppStorage::setToken(bo_.tokenFor());
        // The token is valid, so without this minimum the start would end in the shell. Both
        // values must reach the page's arguments unchanged.
        bo_.shop().data()["updates"]["windows"]["min"] = "2.1.3";
        bo_.shop().data()["updates"]["windows"]["url"] = "https://example.com/tolvaren.exe";
        StartedApp app;
        expectAfterMinimum(app, QStringLiteral("/update"));
        QVERIFY(qobject_cast<UpdatePage*>(StartedApp::root()->currentPage()));
        const Json args = StartedApp::currentArguments();
        QCOMPARE(args.value("min", std::string()), std::string("2.1.3"));
        QCOMPARE(args.value("url", std::string()), std::string("https://example.com/tolvaren.exe"));
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(QStringLiteral("auth_me")), 0);
    }

    // Uses `waitFor` and not `expectAfterMinimum`, since the refusal of the token may open sign-in
    // before the splash's minimum time is over. A second navigation from the splash would make the
    // list of routes two entries long.
    void aRejectedTokenShowsSignInOnce()
    {
        AppStorage::setToken(QStringLiteral("revoked-token"));
        StartedApp app;
        QVERIFY(StartedApp::waitFor(QStringLiteral("/login"), 5000));
        // A pause, not a wait: past the splash's own landing time, which must not navigate again.
        QTest::qWait(int(SplashLanding::kMinimum.count()) + 300);
        QCOMPARE(app.routes(), QStringList{QStringLiteral("/login")});
        // A cleared token may read back as absent or as an empty string; both count as signed out.
        QVERIFY(!AppStorage::token().has_value() || AppStorage::token()->isEmpty());
    }

    void offlineStart_data()
    {
        QTest::addColumn<bool>("storedProfile");
        QTest::addColumn<QString>("landing");
        QTest::newRow("with a stored profile") << true << QStringLiteral("/app");
        QTest::newRow("without a stored profile") << false << QStringLiteral("/login");
    }

    // The token is the same in both rows, so the stored profile alone decides: with it the shell
    // opens, without it the user must sign in.
    void offlineStart()
    {
        QFETCH(bool, storedProfile);
        QFETCH(QString, landing);
        AppStorage::setToken(bo_.tokenFor());
        if (storedProfile)
            AppStorage::setProfile(Json{{"user", {{"id", 1}, {"role", "admin"}}}});
        // Replaced before the start, so that "ping" and the profile refresh both meet the dead
        // address.
        ApiClient::I().setApiBase(deadBase());
        StartedApp app;
        expectAfterMinimum(app, landing);
        QCOMPARE(app.routes(), QStringList{landing});
        // An offline start keeps the session it had.
        QVERIFY(AppStorage::token().has_value() && !AppStorage::token()->isEmpty());
    }

    void maintenanceDuringTheRefreshLeavesTheLandingToTheClient()
    {
        AppStorage::setToken(bo_.tokenFor());
        // Only "auth_me" is overridden, so "ping" reports no maintenance and the splash learns of
        // it from the refresh. The token above is needed for that request to be sent at all.
        bo_.server().answerJson(QStringLiteral("auth_me"), 503,
                                Json{{"success", false},
                                     {"message", "maintenance"},
                                     {"maintenance", {{"on", true}, {"message", "Upgrade"}}}});
        StartedApp app;
        QVERIFY(StartedApp::waitFor(QStringLiteral("/maintenance"), 5000));
        // A pause, not a wait: past the splash's own landing time, which must not navigate again.
        QTest::qWait(int(SplashLanding::kMinimum.count()) + 300);
        QCOMPARE(app.routes(), QStringList{QStringLiteral("/maintenance")});
        // "Upgrade" appears only in the overridden answer, so the page's arguments must have come
        // from the body of the 503.
        QCOMPARE(StartedApp::currentArguments().value("message", std::string()), std::string("Upgrade"));
    }
};

QTEST_MAIN(TstLanding)
#include "tst_landing.moc"
