// Version news and maintenance from "ping": the version comparison, the forced and optional
// update, the periodic and resume checks, and the maintenance page's re-check.
#include "core/api/api_client.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/json_read.h"
#include "core/utils/with_timeout.h"
#include "features/maintenance/maintenance_controller.h"
#include "features/update/update_check.h"
#include "features/update/update_page_state.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/recording_navigation.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

// Feeds hand-written "ping" answers to the decision functions, then runs whole checks against a
// local back office and reads the outcome from the recorded routes, the ping count and the
// presented offers. The running application counts as 2.1.2 throughout, so expected results are
// relative to that version. A check looks at the current route first, then at maintenance, then at
// a forced update, and an optional offer comes last. Cases share the back office, the store and
// the root navigation, which init() resets or rebuilds before every case and data row, so no case
// may rely on what another left behind.
class TstUpdateCheck : public QObject {
    Q_OBJECT

    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;
    std::unique_ptr<RecordingNavigation> root_;

    // Replaces the whole "windows" object, so a key left out here is absent from the next ping
    // rather than kept from an earlier call.
    void setWindows(const Json& windows) { bo_.shop().data()["updates"]["windows"] = windows; }
    // Cases compare this with absolute values such as 0 and 1, which works because init() resets
    // the back office. The const_cast lets a const helper reach the log.
    qsizetype pings() const { return const_cast<BackofficeFixture&>(bo_).log().count(QStringLiteral("ping")); }

private Q_SLOTS:
    void init()
    {
        store_ = std::make_unique<TempStore>();
        bo_.reset();
        // The address is read after reset(), so the client is pointed at the back office in the
        // state this case will use.
        ApiClient::I().setApiBase(bo_.baseUrl().toString());
        ApiClient::I().setTimeouts({2000, 2000, 2000, 2000});
        root_ = std::make_unique<RecordingNavigation>();
        // "/app" is a route on which checks do run. Cases about quiet routes start the navigation
        // again somewhere else.
        root_->start(QStringLiteral("/app"));
    }

    void cleanup()
    {
        // Taken down in the reverse order of init(), so the store still exists while the
        // navigation goes away.
        root_.reset();
        store_.reset();
    }

    // "lower" means that 2.1.2 is lower than the version in the row, so true stands for "the row
    // is newer".
    void versionLowerTable_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("lower");
        // Pieces compare as numbers: 10 is above 2, while a comparison as text would put "10"
        // first and call this version older.
        QTest::newRow("2.1.10") << "2.1.10" << true;
        QTest::newRow("v2.2") << "v2.2" << true;
        QTest::newRow("3.beta") << "3.beta" << true;
        // The digits of a piece count together: "1a2" has to give 12, above 2. Reading just the
        // leading 1 would make the row older than 2.1.2.
        QTest::newRow("1a2.0") << "1a2.0" << true;
        QTest::newRow("2.1.3-rc1") << "2.1.3-rc1" << true;
        // A missing third piece doesn't make a version newer: 2.1 isn't above 2.1.2.
        QTest::newRow("2.1") << "2.1" << false;
        QTest::newRow("2.1.2") << "2.1.2" << false;
        // The first three pieces equal 2.1.2 and the fourth is ignored, so this isn't an update.
        QTest::newRow("2.1.2.9") << "2.1.2.9" << false;
        QTest::newRow("2.0.99") << "2.0.99" << false;
        QTest::newRow("empty") << "" << false;
        // The first piece is too large for a 64-bit integer. It must not count as a huge version,
        // or a garbled answer would lock users out behind a forced update.
        QTest::newRow("huge piece") << "99999999999999999999.0" << false;
    }
    void versionLowerTable()
    {
        QFETCH(QString, version);
        QFETCH(bool, lower);
        QCOMPARE(versionLower(version), lower);
    }

    void forcedUpdate_data()
    {
        QTest::addColumn<QString>("ping");
        QTest::addColumn<QString>("args"); // empty: not forced
        // The minimum arrives as a number and leaves as the text "3", which the update page can
        // show. The store addresses are copied from "store_urls" under shorter keys.
        QTest::newRow("number 3")
            << R"({"updates":{"windows":{"min":3,"url":"https://dl.test/x"}},"store_urls":{"android":"a","ios":"i"}})"
            << R"({"min":"3","url":"https://dl.test/x","android":"a","ios":"i"})";
        QTest::newRow("min_app_version when min is missing")
            << R"({"updates":{"windows":{}},"min_app_version":"2.2.0"})"
            << R"({"min":"2.2.0","url":"","android":"","ios":""})";
        // A null minimum is treated like a missing one, so the general "min_app_version" still
        // applies.
        QTest::newRow("min_app_version when min is null")
            << R"({"updates":{"windows":{"min":null}},"min_app_version":"2.2.0"})"
            << R"({"min":"2.2.0","url":"","android":"","ios":""})";
        // A minimum that is present settles the matter even when it forces nothing: 2.0 is below
        // 2.1.2, and the 9 isn't looked at.
        QTest::newRow("min wins over min_app_version")
            << R"({"updates":{"windows":{"min":"2.0"}},"min_app_version":"9"})"
            << "";
        // "updates" is a string here instead of an object, which has to read as no minimum instead
        // of throwing.
        QTest::newRow("both missing") << R"({"updates":"none"})"
                                      << "";
        QTest::newRow("same version") << R"({"min_app_version":"2.1.2"})"
                                      << "";
    }
    void forcedUpdate()
    {
        QFETCH(QString, ping);
        QFETCH(QString, args);
        const std::optional<Json> got = UpdateCheck::required(Json::parse(ping.toStdString()));
        // The result is compared as dumped text, so the order of the keys matters as well as their
        // values. No result becomes an empty string, matching the rows that force nothing.
        QCOMPARE(got ? QString::fromStdString(got->dump()) : QString(), args);
    }

    void optionalUpdate()
    {
        const Json ping{{"updates", {{"windows", {{"latest", "2.2.0"}, {"url", "https://dl.test/2.2"}}}}}};
        QVERIFY(UpdateCheck::optional(ping));
        QCOMPARE(UpdateCheck::optional(ping)->url, QStringLiteral("https://dl.test/2.2"));
        // A newer version without an address is no offer, as there would be nothing to open.
        QVERIFY(!UpdateCheck::optional(Json{{"updates", {{"windows", {{"latest", "2.2.0"}, {"url", ""}}}}}}));
        QVERIFY(!UpdateCheck::optional(Json{{"updates", {{"windows", {{"latest", "2.1.2"}, {"url", "u"}}}}}}));

        // "Later" for 2.2.0 keeps that version from being offered again; 2.3.0 is.
        UpdateCheck::declineOffer(*UpdateCheck::optional(ping));
        QVERIFY(!UpdateCheck::optional(ping));
        QVERIFY(UpdateCheck::optional(Json{{"updates", {{"windows", {{"latest", "2.3.0"}, {"url", "u"}}}}}}));
    }

    void checkForcesTheUpdatePage()
    {
        // Both limits are 2.2, which is above 2.1.2, so the forced path has to win over the
        // optional offer.
        setWindows({{"min", "2.2"}, {"latest", "2.2"}, {"url", "https://dl.test/2.2"}});
        UpdateCheck check;
        QVERIFY(runTask(check.check()).finished);
        QCOMPARE(root_->routeNames(), QStringList{QStringLiteral("/update")});
        // The page state is rebuilt from the route's arguments, which are the sole link between
        // the check and the page.
        const UpdatePageState page = UpdatePageState::fromArgument(currentArguments(root_.get()));
        QCOMPARE(page.versionLine(), QStringLiteral("v2.1.2 → v2.2"));
        QCOMPARE(page.url, QStringLiteral("https://dl.test/2.2"));

        // On the update page nothing asks the service again.
        const qsizetype before = pings();
        QVERIFY(runTask(check.check()).finished);
        QCOMPARE(pings(), before);
    }

    void maintenanceWinsOverAForcedUpdate()
    {
        // A minimum of 9.0 would force an update by itself, so landing on "/maintenance" proves
        // the order of the two decisions.
        setWindows({{"min", "9.0"}});
        bo_.shop().setMaintenance(true, QStringLiteral("Back soon"), QStringLiteral("2030-01-01T10:05:00Z"));
        UpdateCheck check;
        QVERIFY(runTask(check.check()).finished);
        QCOMPARE(root_->routeNames(), QStringList{QStringLiteral("/maintenance")});
        QCOMPARE(JsonRead::str(currentArguments(root_.get()), "message"), QStringLiteral("Back soon"));
    }

    void quietRoutesAreNotChecked_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("splash") << "/splash";
        QTest::newRow("maintenance") << "/maintenance";
        QTest::newRow("update") << "/update";
    }
    void quietRoutesAreNotChecked()
    {
        QFETCH(QString, route);
        root_->start(route);
        UpdateCheck check;
        QVERIFY(runTask(check.check()).finished);
        // Looking at the route must come before the request: a count of 0 shows that no ping was
        // sent, not merely that its answer was dropped.
        QCOMPARE(pings(), 0);
    }

    void optionalOfferShownOncePerRun()
    {
        setWindows({{"min", "2.0"}, {"latest", "2.2.0"}, {"url", "https://dl.test/2.2"}});
        UpdateCheck check;
        QList<UpdateOffer> shown;
        check.setOfferPresenter([&](const UpdateOffer& o) { shown << o; });
        QVERIFY(runTask(check.check()).finished);
        // The same object checks twice. Nothing was declined, so 2.2.0 is still on offer, and what
        // holds the second one back is the object's own memory.
        QVERIFY(runTask(check.check()).finished);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].latest, QStringLiteral("2.2.0"));
        QCOMPARE(root_->routeNames(), QStringList{QStringLiteral("/app")});

        // Created before the offer is accepted, so that the opened address lands in this recorder.
        LauncherRegistry reg;
        QVERIFY(runTask(UpdateCheck::acceptOffer(shown[0])).finished);
        QCOMPARE(reg.launcher.urls(), QStringList{QStringLiteral("https://dl.test/2.2")});
    }

    void offerWaitsAndStandsBackOnAQuietRoute()
    {
        const Json ping{{"updates", {{"windows", {{"latest", "2.2.0"}, {"url", "u"}}}}}};
        UpdateCheck check;
        int shown = 0;
        check.setOfferPresenter([&](const UpdateOffer&) { ++shown; });
        root_->start(QStringLiteral("/splash"));
        QVERIFY(runTask(check.offer(ping, std::chrono::milliseconds(50))).finished);
        QCOMPARE(shown, 0);
        // An offer held back by the route isn't marked as made, otherwise the second call below
        // could not show it.
        QVERIFY(!check.offered());
        // The splash has gone by the end of the wait: shown, after the delay.
        QTimer::singleShot(20, this, [this] { root_->start(QStringLiteral("/app")); });
        QElapsedTimer t;
        t.start();
        QVERIFY(runTask(check.offer(ping, std::chrono::milliseconds(100))).finished);
        // 95 instead of 100 leaves room for a timer that fires slightly early.
        QVERIFY(t.elapsed() >= 95);
        QCOMPARE(shown, 1);
    }

    void resumeChecksAfterHalfAnHour()
    {
        // The clock is captured by reference, so moving "now" moves the time the check sees
        // without real waiting. start() at 9:00 begins the half hour.
        QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(9, 0));
        UpdateCheck check([&now] { return now; });
        check.start();
        now = now.addSecs(29 * 60);
        // At 9:29 only 29 minutes have passed. Settling before the count gives a wrongly sent
        // request the chance to show up in the log.
        check.didChangeAppLifecycleState(Qt::ApplicationActive);
        QVERIFY(bo_.settle());
        QCOMPARE(pings(), 0);
        now = now.addSecs(2 * 60);
        // It is 9:31 and a check is due, yet becoming inactive isn't a resume and must not trigger
        // it.
        check.didChangeAppLifecycleState(Qt::ApplicationInactive);
        QVERIFY(bo_.settle());
        QCOMPARE(pings(), 0);
        check.didChangeAppLifecycleState(Qt::ApplicationActive);
        // The lifecycle call returns nothing to wait for, so the count is polled.
        QTRY_COMPARE(pings(), 1);
        QCOMPARE(check.lastCheck(), now);
        // Counted from that check now.
        now = now.addSecs(10 * 60);
        // 9:41 is 41 minutes after start() but 10 after the last check, so no second ping goes
        // out.
        check.didChangeAppLifecycleState(Qt::ApplicationActive);
        QVERIFY(bo_.settle());
        QCOMPARE(pings(), 1);
    }

    void aLateAnswerIsGivenUpOn()
    {
        // The 8-second limit of the checks' ping, at a scale a test can wait for.
        bo_.server().delay(QStringLiteral("ping"), 400);
        QElapsedTimer t;
        t.start();
        const auto late =
            runTask(withTimeout(ApiClient::I().get(QStringLiteral("ping")), std::chrono::milliseconds(100)));
        // Two layers: the outer value says that the task finished, the empty inner one that the
        // limit ran out. The client's own timeouts are 2000 ms, so it is withTimeout() that gives
        // up here.
        QVERIFY(late.value);
        QVERIFY(!late.value->has_value());
        // Below the 400 ms delay, so the caller was released before the answer could arrive.
        QVERIFY(t.elapsed() < 350);
        bo_.server().clearOverrides();
        const auto inTime =
            runTask(withTimeout(ApiClient::I().get(QStringLiteral("ping")), std::chrono::milliseconds(2000)));
        QVERIFY(inTime.value && inTime.value->has_value());
        QCOMPARE(JsonRead::str(**inTime.value, "api_version"), QStringLiteral("demo-1"));
        // A failure inside the limit reaches the caller.
        bo_.server().clearOverrides();
        bo_.server().answerJson(QStringLiteral("ping"), 500, Json{{"success", false}, {"message", "boom"}}, 1);
        const auto failed =
            runTask(withTimeout(ApiClient::I().get(QStringLiteral("ping")), std::chrono::milliseconds(2000)));
        // The error comes out as an exception, distinct from the empty value of a timeout, and its
        // code is the "message" of the answer.
        QCOMPARE(failed.errorAs<ApiException>()->code(), QStringLiteral("boom"));
    }

    void maintenanceObjectFromPing_data()
    {
        QTest::addColumn<QString>("ping");
        QTest::addColumn<bool>("on");
        QTest::newRow("true") << R"({"maintenance":{"on":true}})" << true;
        // Only a JSON true switches maintenance on. The number 1 and the text "true" don't, so a
        // loosely typed answer can't shut the application.
        QTest::newRow("1") << R"({"maintenance":{"on":1}})" << false;
        QTest::newRow("\"true\"") << R"({"maintenance":{"on":"true"}})" << false;
        QTest::newRow("not an object") << R"({"maintenance":true})" << false;
        QTest::newRow("absent") << "{}" << false;
    }
    void maintenanceObjectFromPing()
    {
        QFETCH(QString, ping);
        QFETCH(bool, on);
        QCOMPARE(MaintenanceController::fromPing(Json::parse(ping.toStdString())).has_value(), on);
    }

    void maintenanceTexts()
    {
        // The sign in "Etc" zone names is reversed, hence the minus. 10:05 with a Z becomes 13:05
        // local time, while 04:30 without a zone is taken as local and stays as it is.
        qputenv("TZ", "Etc/GMT-3"); // UTC+3
        QCOMPARE(MaintenanceController::untilText(Json{{"until", "2030-01-01T10:05:00Z"}}),
                 std::optional<QString>(QStringLiteral("13:05")));
        QCOMPARE(MaintenanceController::untilText(Json{{"until", "2030-01-01T04:30:00"}}),
                 std::optional<QString>(QStringLiteral("04:30")));
        QVERIFY(!MaintenanceController::untilText(Json{{"until", "soon"}}));
        QVERIFY(!MaintenanceController::untilText(Json::object()));
        // The environment belongs to the whole process, so later cases would otherwise run in this
        // zone too.
        qunsetenv("TZ");

        MaintenanceController blank(Json{{"message", "   "}});
        // A message of spaces counts as none and gives way to the translated default text.
        QCOMPARE(blank.message(), tx(QStringLiteral("mnt.text")));
        MaintenanceController none(Json("not a map"));
        QVERIFY(none.info.get().empty());
        QVERIFY(!none.until());
    }

    void openShowsThePageOnce()
    {
        MaintenanceController::open(std::nullopt);
        QCOMPARE(root_->routeNames(), QStringList{QStringLiteral("/maintenance")});
        QVERIFY(currentArguments(root_.get()) == Json::object());
        root_->push(QStringLiteral("/other"));
        root_->pop();
        MaintenanceController::open(Json{{"on", true}});
        // Still the empty arguments of the first call. Had the second open() replaced the page,
        // they would now hold "on".
        QVERIFY(currentArguments(root_.get()) == Json::object());
    }

    void recheckLeavesForTheSplashWhenMaintenanceEnds()
    {
        bo_.shop().setMaintenance(true, QStringLiteral("first"));
        root_->start(QStringLiteral("/maintenance"));
        MaintenanceController page(Json{{"on", true}, {"message", "old"}});
        page.init();
        QVERIFY(runTask(page.check(true)).finished);
        // The page was opened with "old", so "first" shows that a check which stays on the page
        // also refreshes its texts.
        QCOMPARE(JsonRead::str(page.info.get(), "message"), QStringLiteral("first"));
        QCOMPARE(currentName(root_.get()), QStringLiteral("/maintenance"));

        // A failed request counts as maintenance going on.
        bo_.server().closeWithoutAnswer(QStringLiteral("ping"), 1);
        QVERIFY(runTask(page.check()).finished);
        QCOMPARE(currentName(root_.get()), QStringLiteral("/maintenance"));
        QVERIFY(!page.busy.get());

        bo_.shop().setMaintenance(false);
        QVERIFY(runTask(page.check()).finished);
        QCOMPARE(root_->routeNames(), QStringList{QStringLiteral("/splash")});
    }

    void tryAgainTwiceStartsOneCheck()
    {
        bo_.shop().setMaintenance(true);
        root_->start(QStringLiteral("/maintenance"));
        MaintenanceController page(Json{{"on", true}});
        // Keeps the first request open long enough for the other two calls to find it running.
        bo_.server().delay(QStringLiteral("ping"), 200);
        QList<bool> busy;
        const Subscription s = page.busy.listen([&](bool b) { busy << b; });
        page.check();
        page.check();
        page.check(true);
        // The first call has to raise "busy" before it returns, or this wait would be over at
        // once.
        QTRY_VERIFY(!page.busy.get());
        QCOMPARE(pings(), 1);
        // One rise and one fall: the calls that were turned away must not touch the flag, which
        // still belongs to the running check.
        QCOMPARE(busy, (QList<bool>{true, false}));
    }
};

// The class is declared in a .cpp file, so its generated meta-object code is included below, where
// the full definition is visible.
QTEST_MAIN(TstUpdateCheck)
#include "tst_update_check.moc"
