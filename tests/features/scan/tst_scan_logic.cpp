// The scan page's controller without a window, against the test back office over real HTTP: pick
// mode returns the first trimmed code once; lookup mode opens the repair found, or the repairs list
// searched for the code, a little after the page has closed; a failed code is neither asked for nor
// told again for 3 s, another code is looked up at once.
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "features/scan/scan_controller.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_navigation.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

// Codes are fed straight into the controller's handle_(), and the tests then look at what it left
// behind: closed pages, opened sections and routes, notices shown and lookup requests logged by
// the server. Each test starts signed in, with an empty request log and a recorded navigation
// standing on /scan above /app. Outcomes that come after a delay are awaited with the QTRY macros,
// while plain comparisons pin down what must already hold when the task finishes.
class TstScanLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // This refers into f_, so it has to stay declared after it: members are initialised in
    // declaration order.
    BackofficeFixture& bo_ = f_.bo();
    std::unique_ptr<RecordingNavigation> nav_;

    // Counts the requests that reached the server, so a code the controller drops by itself leaves
    // the number unchanged.
    qsizetype lookups() const { return bo_.log().count(QStringLiteral("repairs_lookup_track")); }

private Q_SLOTS:
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Signing in talks to the server too; clearing the log afterwards leaves only what the
        // test itself causes.
        bo_.server().log().clear();
        nav_ = std::make_unique<RecordingNavigation>();
        nav_->start(QStringLiteral("/app"));
        // The scan page lies on top of /app so that closing it has a page to return to, which the
        // lookup tests then see in the route names.
        nav_->push(QStringLiteral("/scan"));
    }
    void cleanup()
    {
        nav_.reset();
        // Outstanding work has to settle while the server fixture is still up, so this comes
        // before tearDown().
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    void pickModeReturnsTheFirstCodeOnce()
    {
        ScanController c(Json{{"pick", true}});
        QVERIFY(c.pick());
        // Blanks trim to nothing and must not use up the single answer: the real code after them
        // is still accepted.
        QVERIFY(runTask(c.handle_(QStringLiteral("   "))).finished);
        QVERIFY(nav_->closed.isEmpty());
        QVERIFY(runTask(c.handle_(QStringLiteral("  8690001  "))).finished);
        QVERIFY(runTask(c.handle_(QStringLiteral("8690002"))).finished);
        // Two codes went in but one close came out, carrying the first. No request is made, since
        // picking only hands the text back.
        QCOMPARE(nav_->closed.size(), 1);
        QCOMPARE(std::any_cast<QString>(nav_->closed[0]), QStringLiteral("8690001"));
        QCOMPARE(lookups(), 0);
    }

    void theModeComesFromTheArguments_data()
    {
        QTest::addColumn<QByteArray>("arguments");
        QTest::addColumn<bool>("pick");
        QTest::newRow("pick") << QByteArray(R"({"pick": true})") << true;
        // Only the JSON boolean true selects pick mode. The text "true", null and a list all mean
        // lookup, and none of them may throw.
        QTest::newRow("pick as text") << QByteArray(R"({"pick": "true"})") << false;
        QTest::newRow("none") << QByteArray("null") << false;
        QTest::newRow("a list") << QByteArray("[true]") << false;
    }
    void theModeComesFromTheArguments()
    {
        QFETCH(QByteArray, arguments);
        QFETCH(bool, pick);
        QCOMPARE(ScanController(Json::parse(arguments.toStdString())).pick(), pick);
    }

    void aLookupOpensWhatItFound_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // An empty detail means that no repair page is expected, only the list.
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QByteArray>("sectionArgument");
        QTest::newRow("a repair") << QByteArray(R"({"success": true, "action": "edit", "r_id": 42})") << "42"
                                  << QByteArray("null");
        // An id of 0 counts as no repair even though the answer reports success, so the list is
        // searched for the scanned code in its trimmed form.
        QTest::newRow("no repair id") << QByteArray(R"({"success": true, "r_id": 0})") << ""
                                      << QByteArray(R"({"search": "KD-1"})");
        // A search text sent by the service takes precedence over the scanned code: the list opens
        // on "Ali", not on "KD-1".
        QTest::newRow("the service's search") << QByteArray(R"({"success": true, "action": "list", "search": "Ali"})")
                                              << "" << QByteArray(R"({"search": "Ali"})");
    }
    void aLookupOpensWhatItFound()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, detail);
        QFETCH(QByteArray, sectionArgument);
        bo_.server().answerJson(QStringLiteral("repairs_lookup_track"), 200, Json::parse(answer.toStdString()), 1);
        ScanController c(nullptr);
        QVERIFY(runTask(c.handle_(QStringLiteral(" KD-1 "))).finished);
        // The query must hold the trimmed code and nothing else. The extra parentheses keep the
        // macro from splitting the braces at their comma.
        QCOMPARE(bo_.log().last(QStringLiteral("repairs_lookup_track")).query, (Json{{"code", "KD-1"}}));
        // The page closes at once; the repair opens a little later.
        QCOMPARE(nav_->closed.size(), 1);
        // A plain check, made before the event loop runs again: the section must not have opened
        // together with the close.
        QVERIFY(nav_->sections.isEmpty());
        QVERIFY(!c.busy.get());
        QTRY_COMPARE(nav_->sections, QStringList{QStringLiteral("/repairs")});
        QCOMPARE(nav_->sectionArguments[0], Json::parse(sectionArgument.toStdString()));
        if (detail.isEmpty()) {
            // Only /app remains, so the scan page is gone and no detail page was pushed over the
            // list.
            QCOMPARE(nav_->routeNames(), QStringList{QStringLiteral("/app")});
        } else {
            QTRY_COMPARE(nav_->current(), QStringLiteral("/repairs/detail"));
            // The repair id travels as a JSON number, 42, and not as text.
            QCOMPARE(nav_->stack.last().arguments, Json(detail.toInt()));
        }
    }

    void aSeededTrackingCodeIsFound()
    {
        ScanController c(nullptr);
        // The task starts running when called and stops at its first wait, so the controller is
        // already busy on the next line. Keeping the task in a variable lets the second code
        // arrive in between.
        auto running = c.handle_(QStringLiteral("kd-24001"));
        // A code while the lookup runs is dropped.
        QVERIFY(c.busy.get());
        QVERIFY(runTask(c.handle_(QStringLiteral("KD-24002"))).finished);
        QVERIFY(runTask(std::move(running)).finished);
        // The single request belongs to the first code, which finds its repair even though it was
        // typed in lower case.
        QCOMPARE(lookups(), 1);
        QTRY_COMPARE(nav_->current(), QStringLiteral("/repairs/detail"));
        QCOMPARE(nav_->stack.last().arguments, Json(5001));
    }

    void aFailedCodeRestsForAWhile()
    {
        RecordingNotices notices;
        ScanController c(nullptr);
        QVERIFY(runTask(c.handle_(QStringLiteral("NOPE-1"))).finished);
        QVERIFY(runTask(c.handle_(QStringLiteral("NOPE-1"))).finished);
        // The second attempt finished without a request and without a second notice, because the
        // code was still resting.
        QCOMPARE(lookups(), 1);
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown[0].text, tx(QStringLiteral("scan.not_found")));
        // A failure keeps the page open, ready for another code.
        QVERIFY(nav_->closed.isEmpty());
        // Once its rest is over, the code is asked again.
        QTRY_VERIFY_WITH_TIMEOUT(!c.lastFailed(), 6000);
        QVERIFY(runTask(c.handle_(QStringLiteral("NOPE-1"))).finished);
        QCOMPARE(lookups(), 2);
        // Another code is looked up at once.
        QVERIFY(runTask(c.handle_(QStringLiteral("NOPE-2"))).finished);
        // NOPE-1 has just failed again and is resting, yet NOPE-2 goes through: the rest holds for
        // one code, not for the scanner. Three lookups, three notices.
        QCOMPARE(lookups(), 3);
        QCOMPARE(notices.shown.size(), 3);
    }
};

QTEST_MAIN(TstScanLogic)
#include "tst_scan_logic.moc"
