// The started application against a hostile setting and a storm of refusals, over real HTTP
// against the test back office: a back office address that would carry the token in the clear
// stops the start with its reason; a profile refresh that gets no answer holds the splash no
// longer than "ping" may; fifty refused requests in flight sign out once, and fifty "maintenance"
// answers open the maintenance page once.
#include "tests/app/startup/started_app.h"

#include "app/root_view.h"
#include "app/views/build_error_view.h"
#include "core/api/api_client.h"
#include "core/session/session_service.h"
#include "core/storage/app_storage.h"
#include "core/utils/error_log.h"
#include "tests/support/client_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

constexpr int kStorm = 50;

QCoro::Task<> askAndCount(QString endpoint, int* done)
{
    try {
        co_await ApiClient::I().get(endpoint);
    } catch (const ApiException&) {
    }
    ++*done;
}

} // namespace

class TstStartHardening : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    ClientFixture client_;
    BackofficeFixture& bo_ = client_.bo();

    // Sends `kStorm` GETs at once and waits for every one to end.
    void storm(const QString& endpoint)
    {
        // The client's time-outs as shipped: behind its six connections to one host, the storm's
        // last requests wait longer than the fixture's short time-outs on a busy machine, and
        // one given up before it was sent would never reach the back office.
        ApiClient::I().setTimeouts({});
        int done = 0;
        std::vector<QCoro::Task<>> tasks;
        for (int i = 0; i < kStorm; ++i)
            tasks.push_back(askAndCount(endpoint, &done));
        QTRY_COMPARE_WITH_TIMEOUT(done, kStorm, 15000);
        QCOMPARE(bo_.log().count(endpoint), kStorm);
    }

    // Signed in and in the shell, as the storm finds the application.
    void startInTheShell(StartedApp& app)
    {
        QVERIFY(app.started());
        QVERIFY2(StartedApp::waitFor(QStringLiteral("/app"), 8000), qPrintable(StartedApp::current()));
        bo_.log().clear();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(tmp_.isValid());
        qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
    }

    void init() { client_.setUp(); }

    void cleanup()
    {
        // A request still waiting (the refresh the splash stopped waiting for) ends here, not in
        // the next test: closed, it is sent again and answered.
        bo_.reset();
        QVERIFY(bo_.settle(10000));
        client_.tearDown();
    }

    void aPlainHttpAddressStopsTheStart_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("starts");
        QTest::newRow("http to a remote name") << "http://backoffice.example.com" << false;
        QTest::newRow("http to a remote address") << "http://203.0.113.9:8765" << false;
        QTest::newRow("the test back office on this computer") << QString() << true;
    }

    void aPlainHttpAddressStopsTheStart()
    {
        QFETCH(QString, base);
        QFETCH(bool, starts);
        if (!base.isEmpty())
            ApiClient::I().setApiBase(base);
        AppStorage::setToken(bo_.tokenFor());
        StartedApp app;
        QCOMPARE(app.started(), starts);
        if (starts) {
            QVERIFY(app.view()->findChild<RootView*>());
            return;
        }
        auto* shown = app.view()->findChild<BuildErrorView*>();
        QVERIFY(shown);
        QVERIFY2(shown->text().contains(QStringLiteral("TOLVAREN_API_BASE")), qPrintable(shown->text()));
        QVERIFY(shown->text().contains(base));
        // Stopped before anything that could send the token was there.
        QVERIFY(!SessionService::I());
        QVERIFY(!StartedApp::root());
        QFile::remove(ErrorLog::path());
    }

    void aSilentProfileRefreshStillLands_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("storedProfile");
        QTest::addColumn<QString>("landing");
        QTest::newRow("silent, with a stored profile") << "silent" << true << "/app";
        QTest::newRow("silent, without one") << "silent" << false << "/login";
        QTest::newRow("a byte every half second, with a stored profile") << "trickle" << true << "/app";
    }

    // A returning user saw the splash for the client's own time-outs (31 s on silence, 50 s on a
    // trickle) while "ping" was given up after 6 s.
    void aSilentProfileRefreshStillLands()
    {
        QFETCH(QString, answer);
        QFETCH(bool, storedProfile);
        QFETCH(QString, landing);
        AppStorage::setToken(bo_.tokenFor());
        if (storedProfile)
            AppStorage::setProfile(Json{{"user", {{"id", 1}, {"role", "admin"}}}});
        // The client's time-outs as shipped, so that only the splash's own bound can end the wait.
        ApiClient::I().setTimeouts({});
        if (answer == QLatin1String("silent"))
            bo_.server().hang(QStringLiteral("auth_me"));
        else
            bo_.server().trickle(QStringLiteral("auth_me"), 500);

        StartedApp app;
        QVERIFY(app.started());
        // Well before the 20 s in which the client itself would give up.
        QVERIFY2(StartedApp::waitFor(landing, 15000), qPrintable(StartedApp::current()));
        QCOMPARE(bo_.log().count(QStringLiteral("auth_me")), 1);
        QCOMPARE(app.routes(), QStringList{landing});
        // An offline start keeps the session it had.
        QVERIFY(AppStorage::token().has_value());
    }

    void fiftyRefusalsSignOutOnce()
    {
        AppStorage::setToken(bo_.tokenFor());
        StartedApp app;
        startInTheShell(app);
        int emptied = 0;
        auto watch = SessionService::I()->profile.listen([&emptied](const Json& p) {
            if (p.empty())
                ++emptied;
        });
        ReplyOverride refused;
        refused.response = Envelope::fail(401, QStringLiteral("unauthorized"));
        refused.delayMs = 100; // all of them in flight before the first refusal comes back
        bo_.server().addOverride(QStringLiteral("customers_list"), refused);

        storm(QStringLiteral("customers_list"));
        QVERIFY(StartedApp::waitFor(QStringLiteral("/login")));
        // Every refusal of the storm answered and taken in, not only the first.
        QVERIFY(bo_.settle());
        QCOMPARE(app.routes().count(QStringLiteral("/login")), 1);
        QCOMPARE(emptied, 1);
        QVERIFY(!SessionService::I()->loggedIn());
        watch.cancel();
    }

    void fiftyMaintenanceAnswersOpenThePageOnce()
    {
        AppStorage::setToken(bo_.tokenFor());
        StartedApp app;
        startInTheShell(app);
        ReplyOverride down;
        down.response = Envelope::fail(503, QStringLiteral("maintenance"),
                                       Json{{"maintenance", {{"on", true}, {"message", "Back soon"}}}});
        down.delayMs = 100;
        bo_.server().addOverride(QStringLiteral("customers_list"), down);

        storm(QStringLiteral("customers_list"));
        QVERIFY(StartedApp::waitFor(QStringLiteral("/maintenance")));
        // Every refusal of the storm answered and taken in, not only the first.
        QVERIFY(bo_.settle());
        QCOMPARE(app.routes().count(QStringLiteral("/maintenance")), 1);
        QCOMPARE(StartedApp::currentArguments().value("message", std::string()), std::string("Back soon"));
    }
};

QTEST_MAIN(TstStartHardening)
#include "tst_start_hardening.moc"
