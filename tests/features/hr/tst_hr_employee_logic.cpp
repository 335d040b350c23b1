// One worker's file without a window, against the test back office: the month argument as read,
// the load of the month (newer wins; a failure after a month change shows no old figures; the
// store's attendance flag written only from a boolean), the answer's lists as read, the salary
// sheet's amounts and body, and the writes (a payment with advances taken off and its undo, a
// payment above what is owed refused, an advance, a day set by hand), and the profile's start
// values, rules and save body, with a new worker's save turning the file into his statement.
#include "core/state/owned_controller.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "features/hr/employee/hr_employee_controller.h"
#include "features/hr/employee/hr_pay_sheet_state.h"
#include "features/hr/employee/hr_profile_state.h"
#include "features/hr/hr.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

namespace {

// The request log is read and the reply overrides are registered under this one name, so a count
// and an override concern the same service.
const QString kHr = QStringLiteral("hr");

// Looks at the query alone, so it matches reads of a worker's file. A write carries its action in
// the body and passes by unmatched.
bool isEmployee(const HttpRequest& r)
{
    return DemoShop::textOf(r.query, "action") == QLatin1String("employee");
}

// The texts under test wrap amounts and names in Unicode directional isolates, which don't show
// but break an equality check. The parameter is a copy, so the caller's text keeps its marks.
QString plain(QString text)
{
    for (const QChar mark : {QChar(0x2066), QChar(0x2068), QChar(0x2069)})
        text.remove(mark);
    return text;
}

} // namespace

// Each test gets a fresh sign-in and an empty request log from init, drives a controller or a
// sheet state directly, and then compares what was sent, what the controller holds and which
// notice was shown. Replies arrive through the event loop, so bo_.settle() has to come between an
// action and the checks on its outcome. HrState is shared by the whole process, and a test that
// changes it puts it back.
class TstHrEmployeeLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Bound to a part of f_, so it has to be declared after f_: members are initialised in the
    // order of declaration.
    BackofficeFixture& bo_ = f_.bo();

    // Filters the log by action. The log runs since the last clear(), so a test that counts
    // requests clears it just before the step it measures.
    QList<HttpRequest> requests(const char* action) const
    {
        QList<HttpRequest> out;
        for (const HttpRequest& r : bo_.log().of(kHr)) {
            // A read carries its action in the query, any other method in the body. Looking in one
            // place for both would miss half of the calls.
            const Json& values = r.method == "GET" ? r.query : r.body;
            if (DemoShop::textOf(values, "action") == QLatin1String(action))
                out << r;
        }
        return out;
    }
    // Emre's file (monthly 30000, allowance 1500, a repair commission of 1850, 2000 in open
    // advances) on this month, loaded.
    std::unique_ptr<OwnedController<HrEmployeeController>> emre()
    {
        auto file = std::make_unique<OwnedController<HrEmployeeController>>(Json{{"id", 2}, {"tab", "pay"}});
        // QVERIFY can't be used in a function that returns a value, so a load that fails comes
        // back as null and the caller checks it before the first use.
        if (!bo_.settle() || !(*file)->hasData())
            return nullptr;
        return file;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Translation::instance().setTables(TextTables::bundled());
        // Notices are compared word for word, so the language is fixed rather than taken from the
        // machine.
        Translation::instance().setLanguage(QStringLiteral("en"));
    }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Cleared after the sign-in, so that a test counts its own requests and none left from the
        // setup.
        bo_.log().clear();
    }
    void cleanup()
    {
        // Work still under way is finished while the fixture stands, since its replies need the
        // signed-in state that tearDown takes away.
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    // The text must split into exactly two parts at the dash, otherwise the current month is
    // taken. Within two parts, an unreadable year becomes the current year and an unreadable month
    // becomes January.
    void theMonthArgument_data()
    {
        QTest::addColumn<Json>("month");
        QTest::addColumn<QDate>("first");
        const QDate today(2026, 5, 17);
        QTest::newRow("2025-3") << Json("2025-3") << QDate(2025, 3, 1);
        QTest::newRow("x-07") << Json("x-07") << QDate(2026, 7, 1);
        QTest::newRow("2025-xx") << Json("2025-xx") << QDate(2025, 1, 1);
        // A month out of range rolls over instead of being refused: month 13 of 2025 is January
        // 2026.
        QTest::newRow("2025-13") << Json("2025-13") << QDate(2026, 1, 1);
        // Rolls backwards as well: month 0 is the one before January, so December 2023.
        QTest::newRow("2024-0") << Json("2024-0") << QDate(2023, 12, 1);
        QTest::newRow("2025") << Json("2025") << QDate(2026, 5, 1);
        // A full date has three parts, so it counts as unreadable and gives May 2026, not March
        // 2025.
        QTest::newRow("two dashes") << Json("2025-03-01") << QDate(2026, 5, 1);
        QTest::newRow("none") << Json(nullptr) << QDate(2026, 5, 1);
    }
    void theMonthArgument()
    {
        QFETCH(Json, month);
        QFETCH(QDate, first);
        // The current day is passed in, which keeps the fallback rows at May 2026 whatever day the
        // test runs on.
        QCOMPARE(HrEmployeeController::parseMonth(month, QDate(2026, 5, 17)), first);
    }

    // Building the controller is enough to start the load. The month argument has one digit here,
    // and both the query and the file use the padded form.
    void theFileOpensOnItsMonth()
    {
        OwnedController<HrEmployeeController> file(Json{{"id", 2}, {"tab", "att"}, {"month", "2025-3"}});
        QVERIFY(bo_.settle());
        const QList<HttpRequest> gets = requests("employee");
        // Exactly one read: setting the tab and the month while opening must not each start a
        // load.
        QCOMPARE(gets.size(), 1);
        QCOMPARE(DemoShop::textOf(gets.first().query, "id"), QStringLiteral("2"));
        QCOMPARE(DemoShop::textOf(gets.first().query, "month"), QStringLiteral("2025-03"));
        QCOMPARE(file->tab.get(), QStringLiteral("att"));
        QVERIFY(file->hasData());
        QCOMPARE(file->file().name, QStringLiteral("Emre Tekin"));
        QCOMPARE(file->file().role, QStringLiteral("technician"));
        QCOMPARE(file->file().month, QStringLiteral("2025-03"));
    }

    // Id 0 marks a worker who isn't stored yet. There is no statement to show, so the requested
    // pay tab is replaced by the profile.
    void aNewWorkerAsksForNothing()
    {
        OwnedController<HrEmployeeController> file(Json{{"id", 0}, {"tab", "pay"}, {"month", nullptr}});
        QVERIFY(bo_.settle());
        QVERIFY(file->isNew());
        QCOMPARE(file->tab.get(), QStringLiteral("profile"));
        // An explicit load has to finish too, without a request. A task left waiting here would
        // hang whoever awaits it.
        QVERIFY(runTask(file->load()).finished);
        QVERIFY(bo_.log().of(kHr).isEmpty());
        QVERIFY(!file->hasData());
    }

    void theAttendanceFlagFromABooleanOnly()
    {
        // Starts from the opposite of what the store will answer, so the false found below can
        // only come from the load.
        HrState::setAttendanceOn(true);
        bo_.shop().data()["hr"]["settings"]["att_on"] = false;
        auto file = emre();
        QVERIFY(file);
        QVERIFY(!HrState::attendanceOn());
        ReplyOverride loose;
        // att_on is the number 1 here. Read loosely it would switch the flag back on; as it isn't
        // a boolean, the false from the load before stays.
        loose.response = Envelope::ok({{"employee", {{"id", 2}}}, {"statement", Json::object()}, {"att_on", 1}});
        loose.times = 1;
        bo_.server().addOverride(kHr, loose);
        QVERIFY(runTask((*file)->load()).finished);
        QCOMPARE((*file)->file().statementMap, Json::object());
        QVERIFY(!HrState::attendanceOn());
        // The flag outlives the controller, so it is put back for the tests that follow.
        HrState::setAttendanceOn(true);
    }

    // Two month changes follow each other without waiting. With May on show, April is asked for
    // first and held, then March; the late April answer must not replace March.
    void monthChangesAnsweredOutOfOrder()
    {
        auto file = emre();
        QVERIFY(file);
        const QDate now = (*file)->month.get();
        ReplyOverride later;
        later.holdForLater = true;
        // One use, so the first read is held and the second is answered as usual.
        later.times = 1;
        later.when = isEmployee;
        bo_.server().addOverride(kHr, later);
        (*file)->setMonth(now.addMonths(-1));
        (*file)->setMonth(now.addMonths(-2));
        QVERIFY(bo_.settle());
        // The month is taken from the file as loaded, not from the controller's own month, which
        // would be right even if the wrong answer had won.
        QCOMPARE((*file)->file().month, hrMonth(now.addMonths(-2)));
    }

    // A change of month drops the figures before the new ones arrive. If they stayed after a
    // failure, the old month's amounts would stand under the new month's name.
    void aFailureAfterAMonthChange()
    {
        auto file = emre();
        QVERIFY(file);
        ReplyOverride fail;
        fail.response = Envelope::fail(500, QStringLiteral("server_error"));
        fail.times = 1;
        bo_.server().addOverride(kHr, fail);
        (*file)->setMonth(HrMonth::previous((*file)->month.get()));
        QVERIFY(bo_.settle());
        QVERIFY(!(*file)->hasData());
        QVERIFY((*file)->error());
        // A failed reload of the month shown keeps its figures.
        QVERIFY(runTask((*file)->load()).finished);
        QVERIFY((*file)->hasData());
        // The first override was used up by the month change, so it is registered again for this
        // reload.
        bo_.server().addOverride(kHr, fail);
        QVERIFY(runTask((*file)->load()).finished);
        QVERIFY((*file)->hasData());
        // Data and error can be present together, so a caller must not take an error to mean that
        // there is nothing to show.
        QVERIFY((*file)->error());
    }

    // Numbers may arrive as text, ids as text or number, and fields may be missing. The reader has
    // to take all of these without dropping the row.
    void theListsAsRead()
    {
        const Json answer{
            {"employee", {{"name", "Ada"}}},
            {"statement",
             {{"currency", "USD"},
              {"payments",
               {{{"id", "p-7"}, {"cash", 300}, {"advances", "200"}, {"date", "2025-03-04"}, {"by", "Owner"}},
                {{"id", 8}, {"cash", "x"}, {"date", "2025-03-05"}}}},
              {"sales", {{"count", "2"}, {"rows", {{{"no", "41"}, {"profit", "12.5"}, {"commission", 1}}}}}}}}};
        // The second argument is a fallback currency. The statement names USD, so TRY is not used
        // here.
        const HrEmployeeFile f = HrEmployeeFile::from(answer, QStringLiteral("TRY"));
        QCOMPARE(f.payments.size(), 2);
        QCOMPARE(f.payments[0].id, Json("p-7"));
        // The total is the cash plus the advances taken off: 300 and the text "200" make 500.
        QCOMPARE(f.money(f.payments[0].total()), QStringLiteral("$500"));
        // The line is put together from the date, the advances and the name of who paid. The
        // amount is wrapped in direction marks, hence plain().
        QCOMPARE(plain(f.payments[0].detail(f.currency())), QStringLiteral("2025-03-04 · incl. $200 advances · Owner"));
        // An unreadable amount counts as 0, and the payment still stays in the list.
        QCOMPARE(f.payments[1].total(), 0.0);
        // Parts without a value are left out together with their separator, so only the date
        // remains.
        QCOMPARE(f.payments[1].detail(f.currency()), QStringLiteral("2025-03-05"));
        QCOMPARE(f.salesCount, 2);
        QCOMPARE(f.sales.first().no, 41);
        QCOMPARE(f.sales.first().profit, 12.5);
        // A statement without a currency takes the one passed in.
        QCOMPARE(HrEmployeeFile::from(Json{{"statement", Json::object()}}, QStringLiteral("TRY")).currency(),
                 QStringLiteral("TRY"));
    }

    // The cash is what is owed minus the deduction, never below zero, and always written with two
    // decimals. With 500 owed, a deduction of 200 leaves 300.00.
    void theDeductionRewritesTheCash_data()
    {
        QTest::addColumn<QString>("deduct");
        QTest::addColumn<QString>("cash");
        QTest::newRow("200") << "200"
                             << "300.00";
        // More than is owed: 500 minus 700 would be negative, so the cash stops at zero.
        QTest::newRow("700") << "700"
                             << "0.00";
        // A negative deduction counts as none. Subtracting it as it stands would raise the cash to
        // 600.00.
        QTest::newRow("-100") << "-100"
                              << "500.00";
        // A comma is read as the decimal sign, so this takes off 12.5 and leaves 487.50.
        QTest::newRow("12,5") << "12,5"
                              << "487.50";
        QTest::newRow("cleared") << ""
                                 << "500.00";
        QTest::newRow("not a number") << "abc"
                                      << "500.00";
    }
    void theDeductionRewritesTheCash()
    {
        QFETCH(QString, deduct);
        QFETCH(QString, cash);
        HrEmployeeFile f;
        f.remaining = 500;
        f.advancesOpen = 150;
        f.suggestDeduct = 150;
        f.suggestCash = 350;
        HrPaySheetState sheet(f);
        // The start value is the suggestion from the file, and a whole amount is written without
        // decimals.
        QCOMPARE(sheet.cash(), QStringLiteral("350"));
        // Cash typed earlier doesn't survive a change of the deduction, as every row below shows.
        sheet.setCash(QStringLiteral("1"));
        sheet.setDeduct(deduct);
        // The deduction keeps the text as typed, even "abc". Rewriting it would disturb someone in
        // the middle of typing.
        QCOMPARE(sheet.deduct(), deduct);
        QCOMPARE(sheet.cash(), cash);
    }

    void thePayBody_data()
    {
        QTest::addColumn<double>("open");
        QTest::addColumn<Json>("body");
        QTest::newRow("advances open") << 150.0 << Json{{"emp_id", 9},      {"month", "2025-03"}, {"cash", "1.5"},
                                                        {"deduct", "12.5"}, {"method", "card"},   {"note", "March"}};
        // With no advances open the body carries the number 0, although the sheet's deduction text
        // holds 12,5. Nothing can be taken off that isn't owed.
        QTest::newRow("none open") << 0.0 << Json{{"emp_id", 9}, {"month", "2025-03"}, {"cash", "1.5"},
                                                  {"deduct", 0}, {"method", "card"},   {"note", "March"}};
    }
    void thePayBody()
    {
        QFETCH(double, open);
        QFETCH(Json, body);
        HrEmployeeFile f;
        f.month = QStringLiteral("2025-03");
        f.remaining = 1234.5;
        f.advancesOpen = open;
        f.suggestDeduct = 1200;
        f.suggestCash = 1234.5;
        HrPaySheetState sheet(f);
        QCOMPARE(sheet.deducts(), open > 0);
        // The start texts carry no grouping commas.
        QCOMPARE(sheet.deduct(), QStringLiteral("1200"));
        // A fraction gets two decimals, a whole amount none. Grouping would be harmful because a
        // comma is read as the decimal sign.
        QCOMPARE(sheet.cash(), QStringLiteral("1234.50"));
        sheet.setDeduct(QStringLiteral("12,5"));
        // Set after the deduction, which has just rewritten the cash to 1222.00 (1234.5 minus
        // 12.5). In the other order the typed cash would be lost.
        sheet.setCash(QStringLiteral("1,5"));
        sheet.method = QStringLiteral("card");
        sheet.note = QStringLiteral("  March ");
        // The whole body is compared, so an extra or missing key fails as well. Amounts go out as
        // text with a point, and the note goes out trimmed.
        QCOMPARE(sheet.body(9), body);
    }

    void aPaymentTakesAdvancesOffAndIsUndone()
    {
        RecordingNotices notices;
        auto file = emre();
        QVERIFY(file);
        const HrEmployeeFile& f = (*file)->file();
        // Pay, allowance and commission add up to what is owed: 30000 + 1500 + 1850 = 33350. The
        // open advances are not yet taken off here.
        QCOMPARE(f.remaining, 33350.0);
        QCOMPARE(f.advancesOpen, 2000.0);
        QCOMPARE(f.status, QStringLiteral("due"));
        QCOMPARE(f.advances.size(), 1);
        QCOMPARE(f.repairs.size(), 1);
        QCOMPARE(f.repairs.first().track, QStringLiteral("100245"));
        HrPaySheetState sheet(f);
        QCOMPARE(sheet.deduct(), QStringLiteral("2000"));
        // The suggestion takes all open advances off: 33350 - 2000 = 31350.
        QCOMPARE(sheet.cash(), QStringLiteral("31350"));
        bo_.log().clear();
        // A task that didn't finish has no value and counts as a failed payment.
        QVERIFY(runTask((*file)->pay(sheet.body(2))).value.value_or(false));
        QVERIFY(bo_.settle());
        QCOMPARE(notices.shown.last().kind, Notices::Kind::Success);
        QCOMPARE(notices.shown.last().text, QStringLiteral("Payment to Emre Tekin saved."));
        // A successful write reloads the file once, so the checks below read the service's figures
        // and not a local guess.
        QCOMPARE(requests("employee").size(), 1);
        QCOMPARE((*file)->file().status, QStringLiteral("paid"));
        QCOMPARE((*file)->file().advancesOpen, 0.0);
        QVERIFY((*file)->file().advances.isEmpty());
        QCOMPARE((*file)->file().payments.size(), 1);
        // Taken as a copy, because the undo below reloads the file and replaces its list of
        // payments.
        const HrPayment paid = (*file)->file().payments.first();
        // The advances count as paid: 31350 in cash and 2000 taken off settle the full 33350.
        QCOMPARE(paid.total(), 33350.0);
        QCOMPARE(paid.by, QStringLiteral("Deniz Aksoy"));

        bo_.log().clear();
        QVERIFY(runTask((*file)->undoPay(paid.id)).value.value_or(false));
        QVERIFY(bo_.settle());
        QCOMPARE(requests("undo_pay").first().body, (Json{{"action", "undo_pay"}, {"pay_id", paid.id}}));
        QCOMPARE(notices.shown.last().text, QStringLiteral("Payment cancelled."));
        QVERIFY((*file)->file().payments.isEmpty());
        // The undo opens the advances again that the payment had settled, which makes the month
        // due as before.
        QCOMPARE((*file)->file().advancesOpen, 2000.0);
        QCOMPARE((*file)->file().status, QStringLiteral("due"));
    }

    void aPaymentAboveWhatIsOwedIsRefused()
    {
        RecordingNotices notices;
        auto file = emre();
        QVERIFY(file);
        HrPaySheetState sheet((*file)->file());
        sheet.setDeduct(QStringLiteral("0"));
        // Above the 33350 owed. The deduction is set to 0 first, since setting it afterwards would
        // rewrite this amount.
        sheet.setCash(QStringLiteral("40000"));
        bo_.log().clear();
        // Here the fallback is true, so a task that never finished fails the test instead of
        // passing for a refusal.
        QVERIFY(!runTask((*file)->pay(sheet.body(2))).value.value_or(true));
        QCOMPARE(notices.shown.last().kind, Notices::Kind::Error);
        QCOMPARE(notices.shown.last().text, QStringLiteral("This is more than is still owed (33350.00)."));
        // Nothing was changed, so a refused payment starts no reload.
        QVERIFY(requests("employee").isEmpty());
    }

    void anAdvanceAndADay()
    {
        RecordingNotices notices;
        auto file = emre();
        QVERIFY(file);
        bo_.log().clear();
        QVERIFY(
            runTask((*file)->advance(QStringLiteral("250,5"), QStringLiteral(" Bus ticket "))).value.value_or(false));
        QVERIFY(bo_.settle());
        QCOMPARE(requests("advance").first().body,
                 (Json{{"action", "advance"}, {"emp_id", 2}, {"amount", "250.5"}, {"note", "Bus ticket"}}));
        // The advance is added to the 2000 already open, and the reload brings the new sum.
        QCOMPARE((*file)->file().advancesOpen, 2250.5);

        // The controller's month is itself a date, and the list read below begins with that day.
        const QString date = (*file)->month.get().toString(QStringLiteral("yyyy-MM-dd"));
        bo_.log().clear();
        // The times and the note are trimmed before they are sent; the expected body has none of
        // the spaces given here.
        QVERIFY(runTask((*file)->setDay(date, QStringLiteral("leave"), QStringLiteral(" 09:00"),
                                        QStringLiteral("18:00 "), QStringLiteral(" Wedding ")))
                    .value.value_or(false));
        QVERIFY(bo_.settle());
        QCOMPARE(requests("set_day").first().body, (Json{{"action", "set_day"},
                                                         {"emp_id", 2},
                                                         {"date", date.toStdString()},
                                                         {"type", "leave"},
                                                         {"in", "09:00"},
                                                         {"out", "18:00"},
                                                         {"note", "Wedding"}}));
        QCOMPARE(notices.shown.last().text, QStringLiteral("Day saved."));
        const QList<Json> days = (*file)->file().statement.days();
        QVERIFY(!days.isEmpty());
        // The type that was sent comes back as the day's status after the reload.
        QCOMPARE(days.first()["status"], Json("leave"));
        QCOMPARE(days.first()["note"], Json("Wedding"));
    }

    // Zero and a missing value both start as an empty field, so nobody has to delete a 0 first.
    // Text that holds a number is accepted, other text is not.
    void aNumberAsAFieldStarts_data()
    {
        QTest::addColumn<Json>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("1500.0") << Json(1500.0) << "1500";
        QTest::newRow("12.5") << Json(12.5) << "12.5";
        QTest::newRow("0") << Json(0) << "";
        QTest::newRow("missing") << Json(nullptr) << "";
        QTest::newRow("text") << Json("7.25") << "7.25";
        QTest::newRow("not a number") << Json("abc") << "";
    }
    void aNumberAsAFieldStarts()
    {
        QFETCH(Json, value);
        QFETCH(QString, text);
        QCOMPARE(HrProfileState::n(value), text);
    }

    void aNewWorkersProfile()
    {
        HrProfileState s{Json::object()};
        QVERIFY(!s.hasUser());
        QCOMPARE(s.status, QStringLiteral("active"));
        QCOMPARE(s.payType, QStringLiteral("monthly"));
        QCOMPARE(s.repType, QStringLiteral("none"));
        QCOMPARE(s.saleType, QStringLiteral("none"));
        QVERIFY(s.attOn);
        QVERIFY(!s.attSelf);
        QCOMPARE(s.from.get(), QStringLiteral("09:00"));
        QCOMPARE(s.to.get(), QStringLiteral("18:00"));
        // Days are numbered from 1 to 7, and a new worker starts with all but day 7.
        QCOMPARE(s.workDays(), QStringLiteral("1,2,3,4,5,6"));
        QVERIFY(s.nameMissing());
        s.name.set(QStringLiteral("  Ali Veli "));
        s.payAmount.set(QStringLiteral("1,5"));
        s.days = {6};
        s.toggleDay(1);
        // Toggling adds a day that isn't in the list. The body then writes the days in ascending
        // order, 1,3,6, not in the order they were chosen.
        s.toggleDay(3);
        const Json body = s.body();
        // A record without an id is what marks the save as a new worker.
        QVERIFY(!body.contains("id"));
        // Json keeps the keys in the order they were written, so the first key and the last value
        // can be checked by position.
        QCOMPARE(body.begin().key(), std::string("emp_name"));
        QCOMPARE(body["emp_name"], Json("Ali Veli"));
        QCOMPARE(body["pay_amount"], Json("1.5"));
        QCOMPARE(body["work_days"], Json("1,3,6"));
        QCOMPARE(body["att_enabled"], Json(true));
        QCOMPARE(body.back(), Json(""));
    }

    // A login (user_id) decides three things: commissions need one, the self check-in shows as on
    // only with one, and without one the worker needs a name of his own.
    void aProfilesRules_data()
    {
        QTest::addColumn<Json>("record");
        QTest::addColumn<bool>("commissions");
        QTest::addColumn<bool>("selfShownOn");
        QTest::addColumn<bool>("selfSent");
        QTest::addColumn<bool>("nameMissing");
        // Flags stored as 1 or "1" count as true. The name is absent too, which is fine because
        // there is a login.
        QTest::newRow("with a login") << Json{{"id", 2}, {"user_id", 2}, {"att_enabled", 1}, {"att_self", "1"}} << true
                                      << true << true << false;
        QTest::newRow("without a login") << Json{{"id", 5},
                                                 {"user_id", nullptr},
                                                 {"att_enabled", true},
                                                 {"att_self", true}}
                                         << false << false << true << true;
        // A stored record without att_enabled counts as not tracked, while an empty record for a
        // new worker starts as tracked.
        QTest::newRow("not tracked") << Json{{"id", 2}, {"user_id", 2}, {"att_self", true}} << true << false << true
                                     << false;
    }
    void aProfilesRules()
    {
        QFETCH(Json, record);
        QFETCH(bool, commissions);
        QFETCH(bool, selfShownOn);
        QFETCH(bool, selfSent);
        QFETCH(bool, nameMissing);
        HrProfileState s(record);
        QCOMPARE(s.commissionsEnabled(), commissions);
        QCOMPARE(s.selfShownOn(), selfShownOn);
        QCOMPARE(s.nameMissing(), nameMissing);
        // The stored choice is sent even where the switch shows off, so saving the form doesn't
        // wipe it.
        QCOMPARE(s.body()["att_self"], Json(selfSent));
        QCOMPARE(s.body()["id"], record["id"]);
        QCOMPARE(s.body().begin().key(), std::string("id"));
    }

    // Hourly pay needs recorded hours, and these need both the store's attendance and the worker's
    // own tracking. One of them off is enough for the warning.
    void theHourlyWarning_data()
    {
        QTest::addColumn<bool>("store");
        QTest::addColumn<bool>("tracked");
        QTest::addColumn<bool>("warned");
        QTest::newRow("both on") << true << true << false;
        QTest::newRow("worker not tracked") << true << false << true;
        QTest::newRow("store off") << false << true << true;
    }
    void theHourlyWarning()
    {
        QFETCH(bool, store);
        QFETCH(bool, tracked);
        QFETCH(bool, warned);
        HrProfileState s(Json{{"pay_type", "hourly"}, {"att_enabled", tracked}});
        QCOMPARE(s.hourlyWarning(store), warned);
        // Monthly pay doesn't depend on hours, so the warning is gone whatever the two flags say.
        s.payType = QStringLiteral("monthly");
        QVERIFY(!s.hourlyWarning(store));
    }

    // The start date is held between 1 January 2000 and one year after the current day. Text that
    // isn't a date opens the picker on the current day.
    void theHireDatesPicker_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("start");
        QTest::newRow("a date") << "2025-03-07" << QDate(2025, 3, 7);
        QTest::newRow("before 2000") << "1995-06-01" << QDate(2000, 1, 1);
        QTest::newRow("beyond a year") << "2030-01-01" << QDate(2027, 5, 17);
        QTest::newRow("no date") << "soon" << QDate(2026, 5, 17);
    }
    void theHireDatesPicker()
    {
        QFETCH(QString, text);
        QFETCH(QDate, start);
        QCOMPARE(HrProfileState::hireStart(text, QDate(2026, 5, 17)), start);
        QCOMPARE(HrProfileState::writtenDate(QDate(2025, 3, 7)), QStringLiteral("2025-03-07"));
    }

    void aNewWorkerSavedBecomesHisStatement()
    {
        RecordingNotices notices;
        OwnedController<HrEmployeeController> file(Json{{"id", 0}, {"tab", "pay"}, {"month", nullptr}});
        HrProfileState s{Json::object()};
        s.name.set(QStringLiteral("Ayşe Kara"));
        s.payAmount.set(QStringLiteral("20000"));
        // The task may not finish and the save may give no id. Both cases are folded into one
        // empty optional.
        const std::optional<qint64> id = runTask(HrProfileState::save(s.body())).value.value_or(std::nullopt);
        QVERIFY(id && *id > 5);
        QCOMPARE(notices.shown.last().text, QStringLiteral("Employee saved."));
        // Hands the new id to the open controller, which leaves the profile for the statement and
        // loads it without being built again.
        file->profileSaved(*id);
        QVERIFY(bo_.settle());
        QCOMPARE(file->id(), *id);
        QCOMPARE(file->tab.get(), QStringLiteral("pay"));
        QVERIFY(file->hasData());
        QCOMPARE(file->file().name, QStringLiteral("Ayşe Kara"));
        // Monthly pay of 20000 with no allowance, commission or payment, so all of it is owed.
        QCOMPARE(file->file().remaining, 20000.0);

        // A worker without a login needs a name; the service says so too.
        HrProfileState nameless{Json{{"id", *id}, {"user_id", nullptr}}};
        // The state's body is sent directly, past the form's own check, so the refusal comes from
        // the service.
        QVERIFY(!runTask(HrProfileState::save(nameless.body())).value.value_or(std::nullopt));
        QCOMPARE(notices.shown.last().kind, Notices::Kind::Error);
        QCOMPARE(notices.shown.last().text, QStringLiteral("Name is required."));
    }
};

// Runs with a core application only; the classes under test need an event loop but no window.
QTEST_GUILESS_MAIN(TstHrEmployeeLogic)
#include "tst_hr_employee_logic.moc"
