// A worker's month without a window: the days as listed (newest first; the worker's view without
// days to come, rest days and days before he was employed), each day's line, the statement's lines
// in the worker's and the manager's words, and the own attendance state's month loads against the
// test back office (newer wins; a failure after a month change shows no old figures).
#include "core/format/fmt.h"
#include "core/state/owned_controller.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "features/hr/hr.h"
#include "features/hr/mine/my_attendance_controller.h"
#include "features/hr/model/hr_statement.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

namespace {

// Picks the month loads by their action, so an override using it leaves other "hr" requests alone.
bool isMy(const HttpRequest& r)
{
    return DemoShop::textOf(r.query, "action") == QLatin1String("my");
}

// Drops the isolates around data inside a translated line.
QString plain(QString text)
{
    // The isolates wrap inserted values such as the count in "0 devices" and would break a compare
    // with typed text.
    for (const QChar mark : {QChar(0x2066), QChar(0x2068), QChar(0x2069)})
        text.remove(mark);
    return text;
}

// Keeps the order of the lines, so one compare checks which lines are there and in what order.
QStringList labelsOf(const QList<HrLine>& lines)
{
    QStringList out;
    for (const HrLine& l : lines)
        out << l.label.text();
    return out;
}

// The pointer leads into the given list and holds only while that list lives unchanged. It is null
// when no line has the label, and callers check it first.
const HrLine* lineOf(const QList<HrLine>& lines, const QString& label)
{
    for (const HrLine& l : lines) {
        if (l.label.text() == label)
            return &l;
    }
    return nullptr;
}

} // namespace

// The first half feeds the models with hand-made JSON. The last three tests run the controller
// against the service. Each row signs a technician in afresh, since the month under test is the
// worker's own.
class TstHrMonthLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();

private Q_SLOTS:
    void initTestCase()
    {
        Translation::instance().setTables(TextTables::bundled());
        Translation::instance().setLanguage(QStringLiteral("en"));
    }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("technician")));
    }
    void cleanup()
    {
        // A controller's requests may still be open when a test ends, so they are settled before
        // the fixture goes.
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    void theDaysListed_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::addColumn<QStringList>("dates");
        // Of the seven days, the two rest days (2 and 6), the day to come (3) and the day before
        // employment (5) drop out. The absent day stays, since the worker has to see it.
        QTest::newRow("the worker's view") << false << QStringList{"2025-03-31", "2025-03-04", "2025-03-01"};
        QTest::newRow("the manager's view")
            << true << QStringList{"2025-03-31", "2025-03-06", "2025-03-05", "2025-03-04",
                                   "2025-03-03", "2025-03-02", "2025-03-01"};
    }
    void theDaysListed()
    {
        QFETCH(bool, manager);
        QFETCH(QStringList, dates);
        QList<Json> days;
        // The days come oldest first, as opposed to the expected lists, so the test also covers
        // the turn to newest first.
        const QList<std::pair<const char*, const char*>> month{
            {"2025-03-01", "present"},      {"2025-03-02", "rest"}, {"2025-03-03", "future"}, {"2025-03-04", "absent"},
            {"2025-03-05", "not_employed"}, {"2025-03-06", "rest"}, {"2025-03-31", "present"}};
        for (const auto& [date, status] : month)
            days << Json{{"date", date}, {"status", status}};
        QStringList listed;
        for (const HrDay& d : HrDay::listed(days, manager))
            listed << d.date;
        QCOMPARE(listed, dates);
    }

    void aDaysLine_data()
    {
        QTest::addColumn<Json>("day");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("weekday");
        QTest::addColumn<QString>("monthDay");
        // A missing "out" shows an ellipsis. The weekday may come as a string: "3" gives Wed.
        QTest::newRow("no out") << Json{{"in", "09:00"}, {"dow", "3"}, {"date", "2025-03-05"}} << "09:00 – …"
                                << "Wed"
                                << "03-05";
        // An "out" that is present but empty is not the same as a missing one: nothing follows the
        // dash. Without a date the month and day are empty.
        QTest::newRow("out empty") << Json{{"in", "09:00"}, {"out", ""}, {"dow", 1}} << "09:00 – "
                                   << "Mon"
                                   << "";
        // A fractional weekday is cut, not rounded: 7.9 gives 7, Sunday, where rounding would give
        // 8.
        QTest::newRow("in and out") << Json{{"in", "09:00"}, {"out", "18:00"}, {"dow", 7.9}} << "09:00 – 18:00"
                                    << "Sun"
                                    << "";
        // Without times the note takes their place. A missing weekday counts as 0, for which there
        // is no text, so tx() gives the key back.
        QTest::newRow("a note, no dow") << Json{{"note", "Family visit"}} << "Family visit"
                                        << "hr.dow_0"
                                        << "";
    }
    void aDaysLine()
    {
        QFETCH(Json, day);
        QFETCH(QString, detail);
        QFETCH(QString, weekday);
        QFETCH(QString, monthDay);
        const HrDay d = HrDay::from(day);
        QCOMPARE(d.detail(), detail);
        QCOMPARE(tx(d.weekdayKey()), weekday);
        QCOMPARE(d.monthDay(), monthDay);
    }

    void theStatementLines_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<Json>("employee");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<double>("balance");
        // Commission terms that are not named still get their lines, with an amount of 0. The
        // worker's balance takes off the open advances and stops at zero: 100 remaining less 150
        // gives 0, not -50.
        QTest::newRow("own, terms without commissions named")
            << true << Json{{"pay_type", "monthly"}}
            << QStringList{"Base salary", "Repair commission", "Sales commission",  "Total earned",
                           "Received",    "Open advances",     "You should receive"}
            << 0.0;
        // The term "none" removes a commission's line, and hourly pay changes the label of the
        // base. The manager's balance is the full 100 remaining, with no line for open advances.
        QTest::newRow("manager, no commissions")
            << false << Json{{"pay_type", "hourly"}, {"rep_comm_type", "none"}, {"sale_comm_type", "none"}}
            << QStringList{"Hours pay", "Total earned", "Paid", "Still owed to him"} << 100.0;
    }
    void theStatementLines()
    {
        QFETCH(bool, own);
        QFETCH(Json, employee);
        QFETCH(QStringList, labels);
        QFETCH(double, balance);
        // One set of figures serves both rows: 500 earned less 400 paid leaves 100, and 150 of
        // advances are open. Any difference between the rows comes from the terms and from whose
        // view it is.
        const HrStatement s(Json{{"gross", 500},
                                 {"remaining", 100},
                                 {"advances_open", 150},
                                 {"lines", {{"base", 500}}},
                                 {"paid", {{"cash", 400}}}},
                            QStringLiteral("USD"));
        const QList<HrLine> lines = s.lines(employee, own);
        QCOMPARE(labelsOf(lines), labels);
        // The balance has to be the last line, and it is set in bold.
        QCOMPARE(lines.last().amount, balance);
        QVERIFY(lines.last().bold);
        if (own) {
            const HrLine* open = lineOf(lines, QStringLiteral("Open advances"));
            // The amount stays positive at 150. The minus is a flag of its own, so the sign must
            // not be put into the number as well.
            QVERIFY(open && open->minus && open->amount == 150);
            const HrLine* repairs = lineOf(lines, QStringLiteral("Repair commission"));
            QVERIFY(repairs && repairs->amount == 0);
            QCOMPARE(plain(repairs->note.text()), QStringLiteral("0 devices"));
        } else {
            // In the manager's view, money still owed is marked as danger.
            QCOMPARE(lines.last().tone, std::optional(HrLine::Tone::danger));
        }
    }

    void theHours_data()
    {
        QTest::addColumn<double>("hours");
        QTest::addColumn<QString>("shown");
        // A fraction is written with two decimals, while whole hours, as in the next row, have
        // none.
        QTest::newRow("37.5") << 37.5 << "37.50";
        QTest::newRow("40") << 40.0 << "40";
    }
    void theHours()
    {
        QFETCH(double, hours);
        QFETCH(QString, shown);
        const HrMonthTotals t = HrMonthTotals::from(Json{{"hours", hours}});
        QCOMPARE(Fmt::number(t.hours), shown);
    }

    void theOwnMonthFromTheService()
    {
        // Creating the controller starts its first load, so the test only waits for it to settle
        // and does not call load().
        OwnedController<MyAttendanceController> mine;
        QVERIFY(bo_.settle());
        QVERIFY(mine->hasData());
        const QDate today = QDate::currentDate();
        const QList<HrDay> days = HrDay::listed(mine->statement().days(), false);
        QVERIFY(!days.isEmpty());
        // The days after today are "future" and are filtered out, which leaves today as the newest
        // one listed.
        QCOMPARE(days.first().date, today.toString(QStringLiteral("yyyy-MM-dd")));
        for (const HrDay& d : days)
            QVERIFY(d.status != QLatin1String("future") && d.status != QLatin1String("rest"));
        // The statement keeps every day of the month, those to come included. It is listed() that
        // leaves days out, not the service.
        QCOMPARE(mine->statement().days().size(), today.daysInMonth());
        QCOMPARE(DemoShop::textOf(bo_.log().of(QStringLiteral("hr")).last().query, "month"), hrMonth(today));
    }

    void monthChangesAnsweredOutOfOrder()
    {
        OwnedController<MyAttendanceController> mine;
        QVERIFY(bo_.settle());
        const QDate now = mine->month.get();
        ReplyOverride later;
        later.holdForLater = true;
        // With a count of 1 only the first month load is held. The second passes freely and is
        // answered before it.
        later.times = 1;
        later.when = isMy;
        bo_.server().addOverride(QStringLiteral("hr"), later);
        mine->setMonth(now.addMonths(-1));
        mine->setMonth(now.addMonths(-2));
        QVERIFY(bo_.settle());
        // The late answer for one month back must not replace the newer choice of two months back,
        // neither in the month nor in the figures.
        QCOMPARE(mine->month.get(), now.addMonths(-2));
        // The service's days start on the 1st, so this compare also relies on the controller's
        // month being the first day of its month.
        QCOMPARE(mine->statement().days().first()["date"],
                 Json(now.addMonths(-2).toString("yyyy-MM-dd").toStdString()));
    }

    void aFailureAfterAMonthChange()
    {
        OwnedController<MyAttendanceController> mine;
        QVERIFY(bo_.settle());
        QVERIFY(mine->hasData());
        ReplyOverride fail;
        fail.response = Envelope::fail(500, QStringLiteral("server_error"));
        // The failure is used up by one request, so a later load gets a real answer again until
        // the override is added anew.
        fail.times = 1;
        bo_.server().addOverride(QStringLiteral("hr"), fail);
        mine->setMonth(HrMonth::previous(mine->month.get()));
        QVERIFY(bo_.settle());
        // The old figures belong to another month and would be shown under the wrong name, so they
        // go although nothing replaces them.
        QVERIFY(!mine->hasData());
        QVERIFY(mine->error());
        // A failed reload of the month shown keeps its figures.
        QVERIFY(runTask(mine->load()).finished);
        // The override is spent, so this load succeeds and brings the figures that the next
        // failure has to leave in place.
        QVERIFY(mine->hasData());
        bo_.server().addOverride(QStringLiteral("hr"), fail);
        QVERIFY(runTask(mine->load()).finished);
        QVERIFY(mine->hasData());
        // Data and error stand side by side here, so an error alone does not mean that there is
        // nothing to show.
        QVERIFY(mine->error());
    }
};

QTEST_GUILESS_MAIN(TstHrMonthLogic)
#include "tst_hr_month_logic.moc"
