// The shared HR pieces and the check-in card's state without a window, against the test back
// office: the month key and its steps, the status groups, the error texts, the request shapes of
// the "hr" endpoint, the account's attendance flag, the desktop's missing position, and the card's
// load, clock, lines, punch, refusals and location step.
#include "core/api/api_exception.h"
#include "core/data/scoped.h"
#include "core/state/owned_controller.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/hr/attendance/attendance_card_state.h"
#include "features/hr/hr.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

#include <stdexcept>

namespace {

// Names the endpoint for the log filter and for the canned answers and delays, so counts and
// overrides concern the same requests.
const QString kHr = QStringLiteral("hr");

// Drops the isolates around data inside a translated line.
QString plain(QString text)
{
    // These are the Unicode isolate and embedding marks with their closing marks. They are
    // invisible but count as characters, so a compare with typed text would fail while they are in
    // the line.
    for (const QChar mark : {QChar(0x2066), QChar(0x2068), QChar(0x2069), QChar(0x202A), QChar(0x202C)})
        text.remove(mark);
    return text;
}

} // namespace

// QtTest calls the private slots by name: init() and cleanup() run around each data row, so every
// row gets a fresh sign-in and an empty log. A slot ending in _data fills the table for the slot
// of the same name. The helpers above the slots are not slots, so they are not run as tests.
class TstHrLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Members are initialised in the order they are declared, so f_ has to stay above this
    // reference into it.
    BackofficeFixture& bo_ = f_.bo();
    // Elapsed time in milliseconds as the card sees it. It stands still until a test adds to it,
    // so the clock rows need no waiting.
    qint64 clockMs_ = 0;

    // The owner's attendance record in the demo shop.
    Json& record(int userId = 1)
    {
        // The reference points into the shop's own data, so writing through it changes what the
        // service answers next. A record without a user_id counts as user 0 and is not taken for
        // the owner.
        for (Json& r : bo_.shop().data()["hr"]["attendance"]) {
            if (r.value("user_id", 0) == userId)
                return r;
        }
        // qFatal ends the process, which is why no return follows for the case of no match.
        qFatal("no attendance record");
    }
    // Counts the logged "hr" requests with this HTTP method and this action, from the last
    // clearing of the log on.
    int actions(const char* method, const char* action) const
    {
        int n = 0;
        for (const HttpRequest& r : bo_.log().of(kHr)) {
            // A GET carries its action in the query and a POST in its body, so the place to look
            // depends on the method.
            const Json& values = r.method == "GET" ? r.query : r.body;
            n += r.method == method && DemoShop::textOf(values, "action") == QLatin1String(action) ? 1 : 0;
        }
        return n;
    }
    // A card's state with its first load ended.
    std::unique_ptr<OwnedController<AttendanceCardState>> loadedCard()
    {
        // QVERIFY returns without a value and so cannot stand in a helper that returns a pointer.
        // A failed load is therefore told by null, and each caller has to check the card before
        // using it.
        auto card = std::make_unique<OwnedController<AttendanceCardState>>();
        if (!runTask((*card)->load()).finished || !bo_.settle())
            return nullptr;
        return card;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The English texts below are compared word for word, so the tables and the language are
        // fixed before any case runs.
        Translation::instance().setTables(TextTables::bundled());
        Translation::instance().setLanguage(QStringLiteral("en"));
        // The clock is a static hook shared by all cards, and the lambda holds this test object.
        // cleanupTestCase() puts an empty function back so that the hook does not outlive the
        // object.
        AttendanceCardState::setElapsedClock([this] { return clockMs_; });
    }
    void cleanupTestCase() { AttendanceCardState::setElapsedClock({}); }

    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Signing in may itself leave requests in the log. Clearing it here lets the tests count
        // from zero.
        bo_.log().clear();
        // theClock() moves the time forward, so each row starts again from the same reading.
        clockMs_ = 1'000'000;
    }
    void cleanup()
    {
        // Requests still under way end before tearDown() takes the fixture down, so no late answer
        // reaches the next row.
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    // The rows cover a month inside the year and both turns of the year: December steps on to
    // "2025-01" and January steps back to "2024-12".
    void theMonthKey_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("next");
        QTest::newRow("5 March 2025") << QDate(2025, 3, 5) << "2025-03" << "2025-02" << "2025-04";
        QTest::newRow("20 December 2024") << QDate(2024, 12, 20) << "2024-12" << "2024-11" << "2025-01";
        // Starts on the 31st: February has no such day, yet the next step must give "2025-02" and
        // not skip to March.
        QTest::newRow("January 2025") << QDate(2025, 1, 31) << "2025-01" << "2024-12" << "2025-02";
        // The year is written without leading zeros, so the key has no fixed width and "987-07" is
        // one character shorter than usual.
        QTest::newRow("a year before 1000") << QDate(987, 7, 1) << "987-07" << "987-06" << "987-08";
    }
    void theMonthKey()
    {
        QFETCH(QDate, date);
        QFETCH(QString, key);
        QFETCH(QString, previous);
        QFETCH(QString, next);
        QCOMPARE(hrMonth(date), key);
        QCOMPARE(hrMonth(HrMonth::previous(date)), previous);
        // A step lands on the first of the month whatever day it started from: 5 March gives 1
        // February.
        QCOMPARE(HrMonth::previous(date).day(), 1);
        QCOMPARE(hrMonth(HrMonth::next(date)), next);
        // Only the month counts, not the day: 1 March is current on 5 March, while April is not.
        QVERIFY(HrMonth::isCurrent(HrMonth::first(date), date));
        QVERIFY(!HrMonth::isCurrent(HrMonth::next(date), date));
    }

    void statusGroups_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("tone");
        using T = HrTone;
        // Unknown words fall back to muted, as does an empty status. "IN" is among them because
        // the match is case-sensitive, whereas "in" gives success. The empty status gets the row
        // name "empty".
        for (const char* muted : {"", "sometime", "rest", "off", "future", "not_employed", "no_record", "nothing", "IN"})
            QTest::newRow(*muted ? muted : "empty") << muted << int(T::muted);
        QTest::newRow("in") << "in" << int(T::success);
        QTest::newRow("present") << "present" << int(T::success);
        QTest::newRow("paid") << "paid" << int(T::success);
        QTest::newRow("left") << "left" << int(T::primary);
        QTest::newRow("partial") << "partial" << int(T::primary);
        QTest::newRow("not_yet") << "not_yet" << int(T::warning);
        QTest::newRow("no_out") << "no_out" << int(T::warning);
        QTest::newRow("due") << "due" << int(T::warning);
        QTest::newRow("absent") << "absent" << int(T::danger);
        QTest::newRow("leave") << "leave" << int(T::info);
        QTest::newRow("sick") << "sick" << int(T::info);
    }
    void statusGroups()
    {
        QFETCH(QString, status);
        QFETCH(int, tone);
        // Both sides are compared as int, so the enum needs no registration with Qt's meta types
        // to travel through the data table.
        QCOMPARE(int(HrStatus::tone(status)), tone);
    }

    // The kind picks the exception: 0 is an ApiException with the given body, 1 an
    // HrLocationError, 2 a plain runtime_error. The text "code" is a marker for the general text
    // of the error code, which the test looks up itself.
    void errorTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("text");
        const QString noConnection = QStringLiteral("No connection, check your internet");
        // The body's own text wins over the exception's code: the code is kNoConnection, but "x"
        // is shown. The rows after it fall back to the code's text when "text" is empty, absent or
        // not a string.
        QTest::newRow("the service's text") << 0 << R"({"message":"already_in","text":"x"})" << "x";
        QTest::newRow("an empty text") << 0 << R"({"message":"no_connection","text":""})" << "code";
        QTest::newRow("no text") << 0 << R"({"message":"no_connection"})" << "code";
        QTest::newRow("a text that is no text") << 0 << R"({"message":"no_connection","text":5})" << "code";
        QTest::newRow("no body") << 0 << "" << "code";
        QTest::newRow("the location") << 1 << "" << "The location check works on phones. Check in from the phone app.";
        QTest::newRow("anything else") << 2 << "" << "broken";
    }
    void errorTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, body);
        QFETCH(QString, text);
        std::exception_ptr error;
        if (kind == 0) {
            // An empty string is no valid JSON, so that row passes no body at all instead of
            // parsing it.
            error = std::make_exception_ptr(ApiException(
                ApiException::kNoConnection, 409,
                body.isEmpty() ? std::optional<Json>() : std::optional<Json>(Json::parse(body.toStdString()))));
        } else if (kind == 1) {
            error = std::make_exception_ptr(HrLocationError(tx(QStringLiteral("hr.loc_use_phone"))));
        } else {
            error = std::make_exception_ptr(std::runtime_error("broken"));
        }
        const QString expected = text == QLatin1String("code") ? ApiException::errorText(ApiException::kNoConnection) : text;
        // A key without a translation comes back as the key itself. Without this check a lost text
        // would go unnoticed, since both sides of the next compare would hold the same key.
        QVERIFY(expected != QLatin1String("err.no_connection"));
        QCOMPARE(HrApi::errorText(error), expected);
        RecordingNotices notices;
        // The toast has to show the very text errorText() gives, once and as an error, whichever
        // of the three kinds was thrown.
        HrApi::toastError(error);
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Error);
        QCOMPARE(notices.shown.first().text, expected);
    }

    void requestsNameTheActionFirst()
    {
        // The caller passes an "action" of its own, yet the query holds a single action, "status",
        // in first place. The helper's argument wins and "month" follows it.
        QVERIFY(runTask(HrApi::get(QStringLiteral("status"), Json{{"month", "2025-03"}, {"action", "x"}})).value);
        QCOMPARE(bo_.log().last(kHr).rawQuery, QByteArray("action=status&month=2025-03"));
        const TaskOutcome<Json> punched = runTask(HrApi::post(QStringLiteral("punch"), Json{{"expect", "in"}}));
        QVERIFY(punched.value);
        QCOMPARE(bo_.log().last(kHr).rawBody, QByteArray(R"({"action":"punch","expect":"in"})"));
        // A failure is the client's error, the service's answer in it.
        const TaskOutcome<Json> again = runTask(HrApi::post(QStringLiteral("punch"), Json{{"expect", "in"}}));
        // The first punch has already checked the owner in, so the same request with "expect":"in"
        // is refused. The refusal arrives as an ApiException whose code is the service's message,
        // and errorText() takes the sentence from its body.
        const std::optional<ApiException> refused = again.errorAs<ApiException>();
        QVERIFY(refused);
        QCOMPARE(refused->code(), QStringLiteral("already_in"));
        QCOMPARE(HrApi::errorText(again.error), QStringLiteral("You have already checked in today."));
    }

    void theAttendanceFlagGoesWithTheAccount()
    {
        QVERIFY(HrState::attendanceOn());
        // Reading the flag answers true without creating the account's state. The state comes into
        // being when the flag is set.
        QVERIFY(!Scoped::find<HrState>());
        HrState::setAttendanceOn(false);
        QVERIFY(!HrState::attendanceOn());
        // Signed out, then in again: a new account's state.
        Scoped::clear();
        // The false was kept in the cleared state and is gone with it. The flag reads true again,
        // first without a state and then from the one that I() creates.
        QVERIFY(HrState::attendanceOn());
        QVERIFY(HrState::I().attendance.get());
    }

    void theDesktopHasNoPosition()
    {
        const TaskOutcome<HrPosition> got = runTask(HrLocation::get());
        // Finished without a value means that the task ended by an exception, which the next lines
        // take out by its type.
        QVERIFY(got.finished && !got.value);
        const std::optional<HrLocationError> e = got.errorAs<HrLocationError>();
        QVERIFY(e);
        QCOMPARE(e->message(), QStringLiteral("The location check works on phones. Check in from the phone app."));
    }

    void theClock_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<qint64>("passedMs");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("runs");
        // The service's text is shown untouched at first and takes the two-digit form at the first
        // tick. 20 s are less than a minute, so "9:5" becomes "09:05".
        QTest::newRow("padded at the first tick") << "9:5" << qint64(20'000) << "09:05" << true;
        // 125 s hold two full minutes, so 9:05 becomes 09:07 and the remaining 5 s do not show.
        QTest::newRow("minutes pass") << "9:05" << qint64(125'000) << "09:07" << true;
        // One full minute after 23:59 wraps to 00:00. The next row adds 1440 minutes, a whole day,
        // and comes back to 14:30.
        QTest::newRow("past midnight") << "23:59" << qint64(90'000) << "00:00" << true;
        QTest::newRow("a day later the same time") << "14:30" << qint64(86'400'000) << "14:30" << true;
        // Only a text of two parts around one colon starts the timer. This row and the two after
        // it keep the service's text as it is, even when tick() is called by hand.
        QTest::newRow("no colon") << "0915" << qint64(20'000) << "0915" << false;
        QTest::newRow("seconds too") << "09:15:30" << qint64(20'000) << "09:15:30" << false;
        QTest::newRow("empty") << "" << qint64(20'000) << "" << false;
        // The form with one colon is enough to start the clock. Parts that are not numbers count
        // as 0, hence 00:00 after 20 s.
        QTest::newRow("parts that are no numbers") << "a:b" << qint64(20'000) << "00:00" << true;
    }
    void theClock()
    {
        QFETCH(QString, now);
        QFETCH(qint64, passedMs);
        QFETCH(QString, after);
        QFETCH(bool, runs);
        bo_.server().answerJson(kHr, 200, Json{{"success", true}, {"me", {{"next", "in"}, {"now", now.toStdString()}}}});
        auto card = loadedCard();
        QVERIFY(card);
        AttendanceCardState* s = card->get();
        QCOMPARE(s->clockText.get(), now);
        QCOMPARE(s->clockTimer().isActive(), runs);
        if (runs)
            QCOMPARE(s->clockTimer().interval(), AttendanceCardState::kClockMs);
        // A single tick() after the whole jump must give the right time, so the clock goes by the
        // elapsed time and not by the number of ticks.
        clockMs_ += passedMs;
        s->tick();
        QCOMPARE(s->clockText.get(), after);
    }

    void aStatusWithoutMeShowsNothing()
    {
        // Here "me" is a string where an object is expected. It counts as absent and starts no
        // clock, while can_manage from the same answer still applies.
        bo_.server().answerJson(kHr, 200, Json{{"success", true}, {"me", "x"}, {"can_manage", true}});
        auto card = loadedCard();
        QVERIFY(card);
        QVERIFY(!(*card)->me.get());
        QVERIFY((*card)->canManage.get());
        QVERIFY(!(*card)->clockTimer().isActive());
    }

    void theLinesAndTheAction_data()
    {
        QTest::addColumn<QString>("me");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("action");
        using A = AttendanceCardState::Action;
        QTest::newRow("in") << R"({"next":"in","can_self":true})" << "You have not checked in today" << int(A::checkIn);
        // A can_self of 1 is taken as true, the same as the boolean.
        QTest::newRow("out") << R"({"next":"out","can_self":1,"in":"09:02"})" << "At work since 09:02" << int(A::checkOut);
        // The line is the same as in the first row. Only the action differs: without can_self the
        // worker cannot check himself in.
        QTest::newRow("in by the manager") << R"({"next":"in","can_self":false})" << "You have not checked in today"
                                           << int(A::managerOnly);
        QTest::newRow("done") << R"({"next":"done","can_self":true,"in":"09:00","out":"18:00"})"
                              << "Done for today: 09:00 – 18:00" << int(A::done);
        // Both an empty "next" and a word the card does not know, as in the next row, give the
        // day-off line and the action done, whatever can_self says.
        QTest::newRow("nothing next") << R"({"next":""})" << "Today is marked as leave / day off" << int(A::done);
        QTest::newRow("leave") << R"({"next":"leave","can_self":true})" << "Today is marked as leave / day off"
                               << int(A::done);
    }
    void theLinesAndTheAction()
    {
        QFETCH(QString, me);
        QFETCH(QString, line);
        QFETCH(int, action);
        bo_.server().answerJson(kHr, 200, Json{{"success", true}, {"me", Json::parse(me.toStdString())}});
        auto card = loadedCard();
        QVERIFY(card && (*card)->me.get());
        QCOMPARE(plain((*card)->statusLine().text()), line);
        QCOMPARE(int((*card)->action()), action);
        // None of these answers holds shift times, and then there is no shift line at all.
        QVERIFY(!(*card)->shiftLine());
    }

    void aPunch()
    {
        RecordingNotices notices;
        auto card = loadedCard();
        QVERIFY(card);
        AttendanceCardState* s = card->get();
        QCOMPARE(s->me.get()->next, QStringLiteral("in"));
        QCOMPARE(plain(s->shiftLine().value().text()), QStringLiteral("Shift 09:00 – 18:00"));
        const QString clock = s->clockText.get();
        // The answer holds back, so that the second tap comes while the first runs.
        bo_.server().delay(kHr, 300, 1);
        bool done = false;
        // The coroutine uses its captures after each suspension, and they live in the lambda
        // object. The lambda therefore has a name and stays in scope until done is set. Called as
        // a temporary, it would leave the coroutine with dangling references.
        auto running = [&]() -> QCoro::Task<> {
            co_await s->punch();
            done = true;
        };
        detached(running());
        // The first punch has run up to its wait for the answer, so busy is already set when the
        // second tap comes. That tap ends without sending anything, which the count of one POST
        // below confirms.
        QVERIFY(s->busy.get());
        QVERIFY(runTask(s->punch()).finished);
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        QVERIFY(bo_.settle());
        QCOMPARE(actions("POST", "punch"), 1);
        // The punch names the step the card was offering, so the service can refuse it if the
        // state has changed in the meantime.
        QCOMPARE(bo_.log().last(kHr).rawBody, QByteArray(R"({"action":"punch","expect":"in"})"));
        QVERIFY(!s->busy.get());
        QCOMPARE(s->me.get()->next, QStringLiteral("out"));
        QVERIFY(!s->me.get()->in.isEmpty());
        QCOMPARE(s->action(), AttendanceCardState::Action::checkOut);
        // The injected clock has stood still, and the punch must not disturb the time shown.
        QCOMPARE(s->clockText.get(), clock);
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Success);
        QVERIFY(notices.shown.first().text.startsWith(QStringLiteral("Checked in at ")));
    }

    void aPunchAnswerWithMe()
    {
        RecordingNotices notices;
        auto card = loadedCard();
        QVERIFY(card);
        // The canned answer serves one request only, the punch. Its "me" brings the new state:
        // 09:02 as the time of arrival and checkOut as the next action.
        bo_.server().answerJson(kHr, 200,
                                Json{{"success", true}, {"me", {{"next", "out"}, {"in", "09:02"}, {"can_self", true}}}}, 1);
        QVERIFY(runTask((*card)->punch()).finished);
        QCOMPARE(plain((*card)->statusLine().text()), QStringLiteral("At work since 09:02"));
        QCOMPARE((*card)->action(), AttendanceCardState::Action::checkOut);
        // Without a message, an empty one.
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().text, QString());
    }

    void aRefusedPunchToastsTheServicesTextAndReloads()
    {
        RecordingNotices notices;
        auto card = loadedCard();
        QVERIFY(card);
        // Checked in elsewhere meanwhile: the card still offers "in".
        record()["in"] = "08:55";
        // The card still sends "expect":"in" while the record already has an arrival, so the
        // service refuses.
        QVERIFY(runTask((*card)->punch()).finished);
        QVERIFY(bo_.settle());
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Error);
        QCOMPARE(notices.shown.first().text, QStringLiteral("You have already checked in today."));
        // One status request is from loadedCard() and one from the reload after the refusal. The
        // reload brings the card to "out" with the 08:55 entered elsewhere.
        QCOMPARE(actions("GET", "status"), 2);
        QCOMPARE((*card)->me.get()->next, QStringLiteral("out"));
        QCOMPARE((*card)->me.get()->in, QStringLiteral("08:55"));
        QVERIFY(!(*card)->busy.get());
    }

    void theLocationStepSendsNoPunch()
    {
        RecordingNotices notices;
        // Set before the card loads, because the card learns of the location duty from the status
        // answer.
        record()["geo_required"] = true;
        auto card = loadedCard();
        QVERIFY(card && (*card)->me.get()->geoRequired);
        QVERIFY(runTask((*card)->punch()).finished);
        QVERIFY(bo_.settle());
        // The position is asked for before anything is posted. The desktop has none, so the error
        // ends the punch with no POST sent, and the card reloads its status as after a refusal.
        QCOMPARE(actions("POST", "punch"), 0);
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().text,
                 QStringLiteral("The location check works on phones. Check in from the phone app."));
        QCOMPARE(actions("GET", "status"), 2);
        QVERIFY(!(*card)->busy.get());
    }

    void theTapLeadsByTheRight_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("route");
        QTest::newRow("a manager") << "admin" << "/employees/hr";
        QTest::newRow("a technician") << "technician" << "/employees/hr/me";
    }
    void theTapLeadsByTheRight()
    {
        QFETCH(QString, role);
        QFETCH(QString, route);
        // init() has signed the admin in. This sign-in puts the row's role in his place before the
        // card is made and loaded.
        QVERIFY(f_.signIn(role));
        auto card = loadedCard();
        QVERIFY(card);
        QCOMPARE((*card)->tapRoute(), route);
    }
};

// Runs the slots with an event loop but without a GUI. The moc include after it is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstHrLogic)
#include "tst_hr_logic.moc"
