// The HR board's state and the attendance settings' state without a window, against the test back
// office: the tab the route opens on, the store without attendance turning the board to payroll
// (and not once the manager has moved on), the board's rows as read, a punch on a worker's behalf
// and its refusal, the payroll month's loads (newer wins; a failure after a month change shows no
// old figures), and the settings' start values, save body and save.
#include "core/data/scoped.h"
#include "core/state/owned_controller.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/hr/board/hr_board_controller.h"
#include "features/hr/board/hr_settings_state.h"
#include "features/hr/hr.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

namespace {

const QString kHr = QStringLiteral("hr");

// Tells requests apart by action, as one endpoint serves them all. Besides filtering the log, it
// is the condition by which an override picks the request it answers.
bool isAction(const HttpRequest& r, const char* action)
{
    const Json& values = r.method == "GET" ? r.query : r.body;
    return DemoShop::textOf(values, "action") == QLatin1String(action);
}

} // namespace

// Each test makes a controller, which starts its first load by itself, waits until the back office
// is idle, and then reads the controller's state, the shared HrState, the shop's data and the
// request log. Tasks are run to their end through runTask(). Tests that need another shop change
// its data before the controller is made, so that the first answer already carries the change.
class TstHrBoardLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();

    // A reference to the shop's live data: a change made through it is what the next request is
    // answered from.
    Json& hr() { return bo_.shop().data()["hr"]; }
    // Gives the stored attendance record itself, not a copy, so it also shows what a punch has
    // written. An unknown worker ends the whole run through qFatal, which does not return.
    Json& record(int userId)
    {
        for (Json& r : hr()["attendance"]) {
            if (r.value("user_id", 0) == userId)
                return r;
        }
        qFatal("no attendance record");
    }
    // Copies the matching requests in the order of the log, counted from its last clearing.
    QList<HttpRequest> requests(const char* action) const
    {
        QList<HttpRequest> out;
        for (const HttpRequest& r : bo_.log().of(kHr)) {
            if (isAction(r, action))
                out << r;
        }
        return out;
    }
    // A board on `tab` with its first load ended.
    std::unique_ptr<OwnedController<HrBoardController>> opened(const QString& tab)
    {
        // Held by a unique_ptr so that a failed start can be told by null, which is why the tests
        // reach the controller through two steps, (*board)->.
        auto board = std::make_unique<OwnedController<HrBoardController>>(tab);
        if (!bo_.settle())
            return nullptr;
        return board;
    }

private Q_SLOTS:
    // The tests compare notices and labels with their English wording, so the tables and the
    // language are set once before all of them.
    void initTestCase()
    {
        Translation::instance().setTables(TextTables::bundled());
        Translation::instance().setLanguage(QStringLiteral("en"));
    }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Signing in happens before the log is cleared, so a test's counts start with its own
        // requests.
        bo_.log().clear();
    }
    void cleanup()
    {
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    // An empty name, "team" and an unknown name all lead to today's tab; payroll and settings open
    // as asked. Each tab loads through an action of its own, and today's is called board.
    void theTabAsked_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("action");
        QTest::newRow("none") << ""
                              << "today"
                              << "board";
        QTest::newRow("team") << "team"
                              << "today"
                              << "board";
        QTest::newRow("another") << "x"
                                 << "today"
                                 << "board";
        QTest::newRow("payroll") << "payroll"
                                 << "payroll"
                                 << "payroll";
        QTest::newRow("settings") << "settings"
                                  << "settings"
                                  << "settings";
    }
    void theTabAsked()
    {
        QFETCH(QString, asked);
        QFETCH(QString, tab);
        QFETCH(QString, action);
        auto board = opened(asked);
        QVERIFY(board);
        QCOMPARE((*board)->tab.get(), tab);
        QVERIFY((*board)->hasAnswer());
        // One request in all: a tab that opens directly must not load the board first.
        QCOMPARE(bo_.log().of(kHr).size(), 1);
        QCOMPARE(DemoShop::textOf(bo_.log().of(kHr).first().query, "action"), action);
    }

    // The board's own answer is what reveals that attendance is off. The controller then changes
    // to payroll and loads it, and the settling inside opened() covers both requests.
    void theStoreWithoutAttendance()
    {
        hr()["settings"]["att_on"] = false;
        auto board = opened(QString());
        QVERIFY(board);
        QCOMPARE((*board)->tab.get(), QStringLiteral("payroll"));
        QVERIFY(!(*board)->board());
        // HrState is read without the controller: it holds the finding for other code as well.
        QVERIFY(!HrState::attendanceOn());
        QVERIFY((*board)->payroll());
        QCOMPARE((*board)->payroll()->month, hrMonth(QDate::currentDate()));
    }

    void anAnswerWithoutAttendanceAfterTheManagerMovedOn()
    {
        hr()["settings"]["att_on"] = false;
        // Holds back the first answer so that the tab change below happens while the board is
        // still being loaded.
        bo_.server().delay(kHr, 150, 1);
        // Made directly, because opened() would settle first and the answer would arrive before
        // the manager moved on.
        OwnedController<HrBoardController> board(QString{});
        board->setTab(QStringLiteral("settings"));
        QVERIFY(bo_.settle());
        QCOMPARE(board->tab.get(), QStringLiteral("settings"));
        QVERIFY(board->hasAnswer());
        // The late answer may no longer change the tab, yet the store's setting is known all the
        // same.
        QVERIFY(!HrState::attendanceOn());
    }

    // Only a real false turns attendance off; the number 0 or a missing field leaves it on. An
    // empty time text stands for an answer without rows.
    void theBoardAnswerRead_data()
    {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<bool>("on");
        QTest::addColumn<qint64>("late");
        QTest::addColumn<QString>("times");
        QTest::addColumn<qint64>("distance"); // -1: none shown
        const Json row = {{"employee", {{"id", 2}, {"name", "Emre"}}}, {"status", "in"}, {"in", "09:02"}, {"out", ""}};
        // Lays the given fields over the basic row, replacing those of the same name: an "out" of
        // 17:30 takes the place of the empty one.
        auto with = [row](Json extra) {
            Json r = row;
            r.update(extra);
            return Json{{"rows", Json::array({r})}};
        };
        QTest::newRow("att_on false") << Json{{"att_on", false}} << false << qint64(0) << "" << qint64(-1);
        QTest::newRow("att_on 0") << Json{{"att_on", 0}, {"rows", Json::array({row})}} << true << qint64(0) << "09:02"
                                  << qint64(-1);
        QTest::newRow("in, empty out") << with(Json::object()) << true << qint64(0) << "09:02" << qint64(-1);
        QTest::newRow("in and out") << with({{"out", "17:30"}}) << true << qint64(0) << "09:02 – 17:30" << qint64(-1);
        // A number sent as text is read as that number, while a word counts as not late at all.
        QTest::newRow("late as text") << with({{"late", "12"}}) << true << qint64(12) << "09:02" << qint64(-1);
        QTest::newRow("late not a number") << with({{"late", "soon"}}) << true << qint64(0) << "09:02" << qint64(-1);
        // The distance is shown only for a check-in by the worker; the same 35 entered by a
        // manager stays hidden.
        QTest::newRow("self check-in") << with({{"in_src", "self"}, {"in_dist", 35}}) << true << qint64(0) << "09:02"
                                       << qint64(35);
        QTest::newRow("manager check-in")
            << with({{"in_src", "manager"}, {"in_dist", 35}}) << true << qint64(0) << "09:02" << qint64(-1);
    }
    void theBoardAnswerRead()
    {
        QFETCH(Json, answer);
        QFETCH(bool, on);
        QFETCH(qint64, late);
        QFETCH(QString, times);
        QFETCH(qint64, distance);
        const HrBoard board = HrBoard::from(answer);
        QCOMPARE(board.attendanceOn, on);
        // Without rows there is nothing more to compare, and first() on an empty list would be
        // invalid.
        if (times.isEmpty()) {
            QVERIFY(board.rows.isEmpty());
            return;
        }
        QCOMPARE(board.rows.size(), 1);
        const HrBoardRow& row = board.rows.first();
        QCOMPARE(row.employee.id, qint64(2));
        QCOMPARE(row.late, late);
        // The row counts as late from the first minute on: 12 gives one late worker, 0 gives none.
        QCOMPARE(board.countLate(), late > 0 ? 1 : 0);
        QCOMPARE(row.times(), times);
        // The distance is optional, and -1 stands in for an absent one so that the table can hold
        // it as a plain number.
        QCOMPARE(row.shownDistance().value_or(-1), distance);
    }

    // Checks one punch at every place it leaves a trace: the request sent, the notice, the reload,
    // the shop's record and the row shown. The second half repeats it to get a refusal.
    void aPunchOnAWorkersBehalf()
    {
        RecordingNotices notices;
        auto board = opened(QString());
        QVERIFY(board);
        const HrBoardRow* emre = nullptr;
        for (const HrBoardRow& r : (*board)->board()->rows)
            emre = r.employee.id == 2 ? &r : emre;
        QVERIFY(emre);
        QCOMPARE(emre->times(), QStringLiteral("09:02"));
        // The worker is in, so the next step offered is out. The same word goes along as "expect",
        // which lets the service see what the manager believed he was doing.
        QCOMPARE(emre->next, QStringLiteral("out"));
        bo_.log().clear();

        // An unfinished task has no value, so the default is chosen to fail the check: false here
        // where success is wanted, true further down where a refusal is.
        QVERIFY(runTask((*board)->punchFor(2, QStringLiteral("out"))).value.value_or(false));
        const QList<HttpRequest> posts = requests("punch_for");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().body, (Json{{"action", "punch_for"}, {"emp_id", 2}, {"expect", "out"}}));
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Success);
        // Only the beginning is compared, since the time that follows depends on when the test
        // runs.
        QVERIFY(notices.shown.first().text.startsWith(QStringLiteral("Emre Tekin checked out at ")));
        QVERIFY(!requests("board").isEmpty());
        QVERIFY(!DemoShop::textOf(record(2), "out").isEmpty());
        // The rows are walked again instead of using the pointer from above, which belongs to the
        // board as it was before the reload.
        for (const HrBoardRow& r : (*board)->board()->rows) {
            if (r.employee.id == 2)
                QCOMPARE(r.status, QStringLiteral("left"));
        }

        // The same punch again: the service's own text, and no reload.
        bo_.log().clear();
        QVERIFY(!runTask((*board)->punchFor(2, QStringLiteral("out"))).value.value_or(true));
        QCOMPARE(notices.shown.last().kind, Notices::Kind::Error);
        QCOMPARE(notices.shown.last().text, QStringLiteral("Emre Tekin has already checked out today."));
        // A refused punch has changed nothing, so the board is not read again.
        QVERIFY(requests("board").isEmpty());
    }

    void aTechnicianIsRefused()
    {
        // init() has already signed in an admin, so the fixture is taken down and set up afresh
        // before the technician signs in.
        f_.tearDown();
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("technician")));
        RecordingNotices notices;
        OwnedController<HrBoardController> board(QStringLiteral("payroll"));
        QVERIFY(bo_.settle());
        QVERIFY(!board->hasAnswer());
        QVERIFY(board->error());
        // The refusal reaches the controller as an error with its status, and the tab has no
        // answer to show. The punch below is refused separately, and its reason is told in a
        // notice.
        QCOMPARE(board->error()->status(), std::optional<int>(403));
        QVERIFY(!runTask(board->punchFor(3, QStringLiteral("in"))).value.value_or(true));
        QCOMPARE(notices.shown.last().text, QStringLiteral("Only a manager can do this."));
    }

    // If the current month were March, February would be asked for first and January second, with
    // January answered first. February's late answer must then be dropped, as it no longer fits
    // the month chosen.
    void monthChangesAnsweredOutOfOrder()
    {
        auto board = opened(QStringLiteral("payroll"));
        QVERIFY(board);
        // Both changes are counted from this one date, so the second means two months back and not
        // two more.
        const QDate now = HrMonth::first(QDate::currentDate());
        // The first change's answer is kept back until the second has been answered.
        ReplyOverride later;
        later.holdForLater = true;
        later.times = 1;
        // The condition, together with the single use, ties the delay to the first payroll
        // request; the second is answered normally.
        later.when = [](const HttpRequest& r) { return isAction(r, "payroll"); };
        bo_.server().addOverride(kHr, later);
        (*board)->setMonth(now.addMonths(-1));
        // The old month's figures are gone as soon as the month changes, before any reply, so they
        // cannot be taken for the new month's.
        QVERIFY(!(*board)->hasAnswer());
        (*board)->setMonth(now.addMonths(-2));
        QVERIFY(bo_.settle());
        QCOMPARE((*board)->month.get(), now.addMonths(-2));
        QVERIFY((*board)->payroll());
        QCOMPARE((*board)->payroll()->month, hrMonth(now.addMonths(-2)));
    }

    // The first load succeeds so that there are old figures which could wrongly stay on screen
    // after the failure.
    void aFailureAfterAMonthChange()
    {
        auto board = opened(QStringLiteral("payroll"));
        QVERIFY(board);
        QVERIFY((*board)->payroll());
        ReplyOverride fail;
        fail.response = Envelope::fail(500, QStringLiteral("server_error"));
        // Used up by the failed load, so the retry below gets a real answer.
        fail.times = 1;
        bo_.server().addOverride(kHr, fail);
        (*board)->setMonth(HrMonth::previous((*board)->month.get()));
        QVERIFY(bo_.settle());
        QVERIFY(!(*board)->payroll());
        QVERIFY(!(*board)->hasAnswer());
        QVERIFY((*board)->error());
        // The retry brings the month's own figures.
        QVERIFY(runTask((*board)->load()).finished);
        QVERIFY((*board)->payroll());
        QVERIFY(!(*board)->error());
    }

    // The radius starts at 30 when missing and is kept between 30 and 1000: 5 becomes 30 and 4000
    // becomes 1000, while 155 stays as it is, even when sent as text. A missing zone selects
    // Istanbul.
    void theSettingsStart_data()
    {
        QTest::addColumn<Json>("settings");
        QTest::addColumn<int>("radius");
        QTest::addColumn<QString>("lastZone");
        QTest::addColumn<QString>("selected");
        const Json zone = {{"tz", "America/New_York"}};
        QTest::newRow("radius missing") << Json::object() << 30 << "London"
                                        << "Istanbul";
        QTest::newRow("radius 5") << Json{{"geo_radius", 5}} << 30 << "London"
                                  << "Istanbul";
        QTest::newRow("radius 4000") << Json{{"geo_radius", 4000}} << 1000 << "London"
                                     << "Istanbul";
        QTest::newRow("radius 155") << Json{{"geo_radius", "155"}} << 155 << "London"
                                    << "Istanbul";
        // A stored zone that the list lacks is added at its end, so that saving does not have to
        // change it.
        QTest::newRow("a zone outside the list") << zone << 30 << "New York"
                                                 << "New York";
        QTest::newRow("a zone of the list") << Json{{"tz", "Africa/Cairo"}} << 30 << "London"
                                            << "Cairo";
    }
    void theSettingsStart()
    {
        QFETCH(Json, settings);
        QFETCH(int, radius);
        QFETCH(QString, lastZone);
        QFETCH(QString, selected);
        const HrSettingsState s(settings, {});
        QCOMPARE(s.radiusMetres(), radius);
        const QStringList zones = s.offeredZones();
        // The list has 21 zones ending with London; a foreign zone makes it 22 and becomes the
        // last.
        QCOMPARE(zones.size(), lastZone == QLatin1String("London") ? 21 : 22);
        // A label is the city part of the zone's name with blanks for underscores, so
        // America/New_York reads New York.
        QCOMPARE(HrSettingsState::zoneLabel(zones.last()), lastZone);
        QCOMPARE(HrSettingsState::zoneLabel(s.tz), selected);
    }

    // Positions go to the nearest ten, halves upward, and stay within 30 and 1000: 154 gives 150,
    // 155 gives 160, 12 gives 30. A stored 155 is not rounded on loading, as theSettingsStart()
    // shows.
    void theRadiusSteps_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("step");
        QTest::newRow("below") << 12.0 << 30.0;
        QTest::newRow("155") << 155.0 << 160.0;
        QTest::newRow("154") << 154.0 << 150.0;
        QTest::newRow("above") << 1004.0 << 1000.0;
    }
    void theRadiusSteps()
    {
        QFETCH(double, position);
        QFETCH(double, step);
        QCOMPARE(HrSettingsState::radiusStep(position), step);
    }

    // The chosen ids are sent as one text in numeric order, so 12 comes after 7, and "0" stands
    // for nobody. A grace that cannot be read becomes 10, while a typed 0 is kept as 0.
    void theSettingsBody_data()
    {
        QTest::addColumn<bool>("attOn");
        QTest::addColumn<QList<qint64>>("who");
        QTest::addColumn<QString>("grace");
        QTest::addColumn<Json>("emps");
        QTest::addColumn<int>("graceSent");
        QTest::newRow("grace empty") << true << QList<qint64>{12, 3, 7} << "" << Json("3,7,12") << 10;
        QTest::newRow("grace x") << true << QList<qint64>{} << "x" << Json("0") << 10;
        QTest::newRow("grace with blanks") << true << QList<qint64>{5} << " 7 " << Json("5") << 7;
        QTest::newRow("grace 0") << true << QList<qint64>{} << "0" << Json("0") << 0;
        // The null in this row is a filler: with attendance off the list of workers is left out of
        // the body and not compared.
        QTest::newRow("attendance off") << false << QList<qint64>{3} << "10" << Json() << 10;
    }
    void theSettingsBody()
    {
        QFETCH(bool, attOn);
        QFETCH(QList<qint64>, who);
        QFETCH(QString, grace);
        QFETCH(Json, emps);
        QFETCH(int, graceSent);
        // The start values come in mixed forms on purpose: a latitude with blanks around it, a
        // longitude as a number and a flag as text. The body must send both coordinates as trimmed
        // text and the flag as a boolean.
        HrSettingsState s(Json{{"geo_lat", " 40.9 "}, {"geo_lng", 29.03}, {"geo_radius", 155}, {"show_earnings", "1"}},
                          {});
        s.attOn = attOn;
        s.who = QSet<qint64>(who.begin(), who.end());
        s.grace.set(grace);
        const Json body = s.body();
        QStringList keys;
        // The keys are gathered in the order in which the body yields them, so the comparison
        // covers their order as well as their presence.
        for (auto it = body.begin(); it != body.end(); ++it)
            keys << QString::fromStdString(it.key());
        QStringList expected{"action",  "att_on",     "att_emps", "geo_on",    "geo_lat",
                             "geo_lng", "geo_radius", "tz",       "grace_min", "show_earnings"};
        if (!attOn)
            expected.removeOne(QStringLiteral("att_emps"));
        QCOMPARE(keys, expected);
        if (attOn)
            QCOMPARE(body["att_emps"], emps);
        QCOMPARE(body["grace_min"], Json(graceSent));
        QCOMPARE(body["geo_lat"], Json("40.9"));
        QCOMPARE(body["geo_lng"], Json("29.03"));
        QCOMPARE(body["geo_radius"], Json(155));
        // No zone was given above, so this is the default that a save would store.
        QCOMPARE(body["tz"], Json("Europe/Istanbul"));
        QCOMPARE(body["show_earnings"], Json(true));
    }

    // Neither worker has an id, so both are read as the same one and the set holds a single entry.
    // One chosen out of two listed does not count as everyone.
    void selectAllCountsDistinctIds()
    {
        HrSettingsState s(Json::object(), {Json{{"name", "A"}}, Json{{"name", "B"}}});
        s.toggleAll();
        QCOMPARE(s.who.size(), 1);
        QVERIFY(!s.allChosen());
        // An empty role is still looked up and shows the bare key, whereas a missing role means a
        // worker without a login.
        QCOMPARE(HrSettingsState::subtitle(Json{{"role", ""}}).text(), QStringLiteral("hr.role_"));
        QCOMPARE(HrSettingsState::subtitle(Json{{"pay_type", "hourly"}}).text(), QStringLiteral("No login · Hourly"));
        QCOMPARE(HrSettingsState::subtitle(Json{{"role", "technician"}}).text(), QStringLiteral("Technician"));
    }

    void aSettingsSave()
    {
        RecordingNotices notices;
        auto board = opened(QStringLiteral("settings"));
        QVERIFY(board);
        HrSettingsState s((*board)->settings(), (*board)->employees());
        QCOMPARE(s.tz, QStringLiteral("Asia/Baku"));
        // All four workers are chosen at the start; removing number 4 leads to the "1,2,3"
        // expected in the request.
        QCOMPARE(s.who.size(), 4);
        s.who.remove(4);
        s.grace.set(QStringLiteral("abc"));
        s.radius = 420;
        s.attOn = true;
        bo_.log().clear();
        // The task's value is itself optional. The fallback folds an unfinished task and a refused
        // save into the same empty result, so one check covers both.
        const auto answer = runTask(s.save()).value.value_or(std::nullopt);
        QVERIFY(answer);
        const QList<HttpRequest> posts = requests("settings");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().body["att_emps"], Json("1,2,3"));
        // body() holds true for a flag, as theSettingsBody() shows for the earnings, but the
        // request that arrives carries 1.
        QCOMPARE(posts.first().body["att_on"], Json(1));
        QCOMPARE(posts.first().body["show_earnings"], Json(1));
        QCOMPARE(notices.shown.last().text, QStringLiteral("Saved"));
        (*board)->settingsSaved(*answer);
        // The form starts again from what the service stored, not from what was typed.
        const HrSettingsState after((*board)->settings(), (*board)->employees());
        // The grace was typed as "abc", was sent as the default 10, and so comes back as 10.
        QCOMPARE(after.grace.get(), QStringLiteral("10"));
        QCOMPARE(after.radiusMetres(), 420);
        QCOMPARE(after.who.size(), 3);
        QVERIFY(HrState::attendanceOn());
    }
};

// Runs on a QCoreApplication, so nothing in these tests may create a widget.
QTEST_GUILESS_MAIN(TstHrBoardLogic)
#include "tst_hr_board_logic.moc"
