// The expenses month controller against the test back office, on a clock the test sets: the
// day texts and the month's window in the request, the month moves and their bound, overtaken
// answers, the reading of the month's figures, the category bar's weights, paging with a row
// that moves across pages, and deleting a row.
#include "core/api/api_exception.h"
#include "core/data/scoped.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/utils/date_range.h"
#include "core/utils/json_read.h"
#include "features/expenses/list/expenses_controller.h"
#include "features/expenses/model/expense_month.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

namespace {

// Both names serve two ends: picking requests out of the server's log and choosing the endpoint
// whose answer a test replaces.
const QString kList = QStringLiteral("expenses_list");
const QString kDelete = QStringLiteral("expenses_delete");

// The rows share one category and amount, so the ids tell apart the rows of different answers.
// They are Json, as ids() reads them back, so the comparison needs no conversion.
Json rowsOf(const QList<Json>& ids, const char* category = "rent", double amount = 10)
{
    Json data = Json::array();
    for (const Json& id : ids)
        data.push_back({{"exp_id", id}, {"exp_title", "Row"}, {"exp_category", category}, {"exp_amount", amount}});
    return data;
}

// An answer of expenses_list made by the test: `extra` beside the rows and one page.
Json answer(const Json& rows, Json extra = Json::object())
{
    Json out = {
        {"success", true}, {"data", rows}, {"pagination", {{"page", 1}, {"pages", 1}, {"total", int(rows.size())}}}};
    // Written after the defaults, so a key in `extra` replaces a default of the same name.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        out[it.key()] = it.value();
    return out;
}

} // namespace

class TstExpensesLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // A reference into f_, so f_ has to be declared before it.
    BackofficeFixture& bo_ = f_.bo();
    // Lives as long as the test object, so what one test was shown stays here until the next
    // init() clears it.
    RecordingNotices notices_;
    // The controller reads it through a lambda each time it looks at the clock. A test that needs
    // another day sets it before controller(), because the first load already depends on it.
    QDateTime now_;

    qsizetype lists() const { return bo_.log().count(kList); }
    QString lastQuery() const { return QString::fromLatin1(bo_.log().last(kList).rawQuery); }

    // The account's controller on the test's clock, its first load answered.
    ExpensesController* controller()
    {
        // Scoped keeps the controller and the tests hold a plain pointer to it. A first load that
        // is not answered in time gives null, which is why the tests check the result before using
        // it.
        auto* c = Scoped::put<ExpensesController>(
            [this] { return std::make_unique<ExpensesController>([this] { return now_; }); });
        return waitIdle(c) ? c : nullptr;
    }
    bool waitIdle(ExpensesController* c)
    {
        // Month loads and further pages have a flag each, and both have to be down. The back
        // office is settled only after that; false means that one of the two waits ran out.
        return QTest::qWaitFor([c] { return !c->loading.get() && !c->loadingMore.get(); }, 5000) && bo_.settle();
    }
    static QList<Json> ids(const ExpensesController* c)
    {
        QList<Json> out;
        // A row without an id enters as null, so it shows up in a comparison instead of vanishing
        // from it.
        for (const Json& r : c->items)
            out << r.value("exp_id", Json());
        return out;
    }
    // Prepares one answer for the month starting on `from`. Because the request's own day decides,
    // two months asked in quick succession each get theirs, and `delayMs` can make the older one
    // arrive last.
    void answerMonth(const char* from, const Json& body, int delayMs = 0)
    {
        ReplyOverride o;
        o.response = HttpResponse::json(200, body);
        o.delayMs = delayMs;
        o.times = 1;
        // The text is copied into the lambda, since the server calls it long after this function
        // has returned.
        o.when = [from = QString::fromLatin1(from)](const HttpRequest& r) {
            return DemoShop::textOf(r.query, "from") == from;
        };
        bo_.server().addOverride(kList, o);
    }

private Q_SLOTS:
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }

    void init()
    {
        now_ = QDateTime(QDate(2026, 3, 5), QTime(10, 30));
        f_.setUp();
        // The notice texts are compared in English, so the language is put back before each test.
        Translation::instance().setLanguage(QStringLiteral("en"));
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Cleared after the sign-in, so the counts begin with the controller's first load.
        bo_.server().log().clear();
        notices_.shown.clear();
    }
    void cleanup()
    {
        // Nothing this test asked may reach the next test's back office.
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    void dayTexts_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("text");
        QTest::newRow("5 March 2026") << QDate(2026, 3, 5) << "2026-03-05";
        // The month and the day are padded to two digits but the year is not: 987 stays 987, where
        // Qt's "yyyy" would write 0987.
        QTest::newRow("the year unpadded") << QDate(987, 11, 3) << "987-11-03";
        QTest::newRow("two-digit day and month") << QDate(2024, 12, 31) << "2024-12-31";
    }
    void dayTexts()
    {
        QFETCH(QDate, day);
        QFETCH(QString, text);
        QCOMPARE(dayText(day), text);
    }

    // The first load asks for the month of the clock; a move asks for the month it reaches, from
    // its first day to its last as the calendar has it.
    void eachMonthAsksForItsDays_data()
    {
        QTest::addColumn<QDate>("today");
        // 0 means the first load alone, without a move.
        QTest::addColumn<int>("delta");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QString>("query");
        QTest::newRow("the clock's month")
            << QDate(2026, 3, 5) << 0 << QDate(2026, 3, 1) << "page=1&limit=50&from=2026-03-01&to=2026-03-31";
        // Starting on 10 March, the move must land on the first of February and find its 29th day.
        QTest::newRow("February of a leap year")
            << QDate(2024, 3, 10) << -1 << QDate(2024, 2, 1) << "page=1&limit=50&from=2024-02-01&to=2024-02-29";
        QTest::newRow("January back to December")
            << QDate(2024, 1, 15) << -1 << QDate(2023, 12, 1) << "page=1&limit=50&from=2023-12-01&to=2023-12-31";
        // Twelve of the fourteen months lead from May 2024 to May 2023 and two more to March, so
        // year and month change in one move.
        QTest::newRow("fourteen months back")
            << QDate(2024, 5, 3) << -14 << QDate(2023, 3, 1) << "page=1&limit=50&from=2023-03-01&to=2023-03-31";
    }
    void eachMonthAsksForItsDays()
    {
        QFETCH(QDate, today);
        QFETCH(int, delta);
        QFETCH(QDate, month);
        QFETCH(QString, query);
        // Set before the controller is made, as its first load takes the month from this clock.
        now_ = QDateTime(today, QTime(9, 0));
        ExpensesController* c = controller();
        QVERIFY(c);
        QVERIFY(c->isCurrent());
        if (delta != 0) {
            c->shift(delta);
            QVERIFY(waitIdle(c));
            QVERIFY(!c->isCurrent());
        }
        // The month is held as its first day, whatever day the clock showed: 10 March less one
        // month gives 1 February.
        QCOMPARE(c->month.get(), month);
        // The raw query is compared as a whole, so the order of the parameters, the page and the
        // limit count as well as the days.
        QCOMPARE(lastQuery(), query);
    }

    // The present month is the latest: a move past it sends nothing; from the month before, the
    // move reaches it.
    void noMonthAfterThePresentOne()
    {
        ExpensesController* c = controller();
        QVERIFY(c);
        // Taken once the first load is answered, so the later counts are measured from here.
        const qsizetype asked = lists();
        c->shift(1);
        // The controller is idle whether or not the move was refused. Settling the back office
        // gives a request sent by mistake the time to reach the log before the count.
        QVERIFY(bo_.settle());
        QCOMPARE(lists(), asked);
        QCOMPARE(c->month.get(), QDate(2026, 3, 1));

        c->shift(-1);
        QVERIFY(waitIdle(c));
        c->shift(1);
        QVERIFY(waitIdle(c));
        QCOMPARE(c->month.get(), QDate(2026, 3, 1));
        QVERIFY(c->isCurrent());
        // One request for the move back and one for the move forward; the refused move added none.
        QCOMPARE(lists(), asked + 2);
    }

    // Two moves before the first answer came: the slower, older answer is dropped.
    void twoQuickMovesShowTheLastMonth()
    {
        ExpensesController* c = controller();
        QVERIFY(c);
        // February is held back for 400 ms while January answers at once, so the older request is
        // answered last. The ids 1 and 2 and the totals 111 and 222 tell whose answer was taken.
        answerMonth("2026-02-01", answer(rowsOf({1}), {{"total_cost", 111}}), 400);
        answerMonth("2026-01-01", answer(rowsOf({2}), {{"total_cost", 222}}));
        // No event loop runs between the two moves, so the second counts from the month the first
        // has just set, not from an answered one: March, February, January.
        c->shift(-1);
        c->shift(-1);
        QVERIFY(waitIdle(c));
        // February's late answer must have arrived before the checks, or they would pass merely
        // because it was still on its way.
        QVERIFY(bo_.settle());
        // March's first load and both moves: the overtaken request does go out, and it is its
        // answer that is dropped.
        QCOMPARE(bo_.log().count(kList), 3);
        QCOMPARE(c->month.get(), QDate(2026, 1, 1));
        QCOMPARE(ids(c), QList<Json>{Json(2)});
        QCOMPARE(c->monthTotal.get(), 222.0);
    }

    void theMonthsFigures_data()
    {
        // The bodies leave out `success`; the test adds it to each before use.
        QTest::addColumn<QString>("body");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("notCost");
        QTest::addColumn<QStringList>("bar");
        QTest::addColumn<QList<double>>("amounts");
        // total_amount is the fallback: without total_cost its 120 becomes the month's total, and
        // the absent total_not_cost reads as 0.
        QTest::newRow("total_amount without total_cost")
            << R"({"total_amount": 120, "data": []})" << 120.0 << 0.0 << QStringList{} << QList<double>{};
        // With both present total_cost wins, so the total is 80 and not 120.
        QTest::newRow("total_cost before total_amount")
            << R"({"total_cost": 80, "total_amount": 120, "total_not_cost": 15, "data": []})" << 80.0 << 15.0
            << QStringList{} << QList<double>{};
        // The advance of 50 and the drawing of 20 make up the 70 that are no costs and stay out of
        // the bar. Since by_category is there, the row of 999 for bills is not counted either.
        QTest::newRow("by_category leaves the non-costs out")
            << R"({"total_cost": 300, "total_not_cost": 70,
                  "by_category": {"rent": {"v": 300}, "advance": {"v": 50}, "owner_draw": {"v": 20}},
                  "data": [{"exp_id": 1, "exp_category": "bills", "exp_amount": 999}]})"
            << 300.0 << 70.0 << QStringList{"rent"} << QList<double>{300};
        // The rows are added up by category: rent is 100 + 60 = 160, the text "50" counts as a
        // number, and the row without a category goes under other with its 25.
        QTest::newRow("without by_category the rows, advances included")
            << R"({"total_cost": 200, "data": [
                  {"exp_id": 1, "exp_category": "rent", "exp_amount": 100},
                  {"exp_id": 2, "exp_category": "advance", "exp_amount": "50"},
                  {"exp_id": 3, "exp_amount": 25},
                  {"exp_id": 4, "exp_category": "rent", "exp_amount": 60}]})"
            << 200.0 << 0.0 << QStringList{"rent", "advance", "other"} << QList<double>{160, 50, 25};
        // A bare number in place of an object and a text that is no number both count as 0, yet
        // their categories stay in the bar. The text "55.5" is read as a number.
        QTest::newRow("a value that is no object or no number")
            << R"({"total_cost": 100, "by_category": {"bills": 40, "rent": {"v": "55.5"}, "supplies": {"v": "x"}},
                  "data": []})"
            << 100.0 << 0.0 << QStringList{"rent", "bills", "supplies"} << QList<double>{55.5, 0, 0};
    }
    void theMonthsFigures()
    {
        QFETCH(QString, body);
        QFETCH(double, total);
        QFETCH(double, notCost);
        QFETCH(QStringList, bar);
        QFETCH(QList<double>, amounts);
        ExpensesController* c = controller();
        QVERIFY(c);
        Json a = Json::parse(body.toStdString());
        a["success"] = true;
        // Prepared for one request after the first load was answered, so it is the load below that
        // receives it.
        bo_.server().answerJson(kList, 200, a, 1);
        runTask(c->load());
        QVERIFY(waitIdle(c));
        QCOMPARE(c->monthTotal.get(), total);
        QCOMPARE(c->notCostTotal.get(), notCost);
        QStringList keys;
        QList<double> shown;
        // Keys and amounts are gathered in the bar's own order, so a wrong order fails as well as
        // a wrong sum.
        for (const BarSegment& s : c->bar()) {
            keys << s.key;
            shown << s.amount;
        }
        QCOMPARE(keys, bar);
        QCOMPARE(shown, amounts);
    }

    // An empty categories list keeps the ones offered before; a missing employees list empties
    // them; a later page changes no figure.
    void categoriesAndEmployeesAcrossAnswers()
    {
        ExpensesController* c = controller();
        QVERIFY(c);
        // The demo shop's own list offers advances, which the default list lacks.
        QVERIFY(c->categories.get().contains(QStringLiteral("advance")));
        QVERIFY(!c->employees.get().isEmpty());
        bo_.server().answerJson(kList, 200,
                                answer(rowsOf({1}), {{"total_cost", 5},
                                                     {"categories", {"rent", 7, "", "x"}},
                                                     {"employees", {{{"id", 3}, {"name", "A"}, {"active", 1}}}}}),
                                1);
        runTask(c->load());
        // Of the four entries received the number 7 is kept as text and the empty one is left out;
        // the order stays.
        QCOMPARE(c->categories.get(), (QStringList{"rent", "7", "x"}));
        QCOMPARE(c->employees.get().size(), 1);
        bo_.server().answerJson(kList, 200, answer(rowsOf({2}), {{"total_cost", 9}, {"categories", Json::array()}}), 1);
        runTask(c->load());
        QCOMPARE(c->categories.get(), (QStringList{"rent", "7", "x"}));
        QVERIFY(c->employees.get().isEmpty());
        // The answer itself was taken in, the total going from 5 to 9: keeping the old entries is
        // a rule for the categories alone.
        QCOMPARE(c->monthTotal.get(), 9.0);
    }

    void barWeights_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("total");
        // In thousandths of the month's total; 0 stands in this table for no bar at all.
        QTest::addColumn<int>("weight");
        // 0.3 of 1000 would round to 0; the weight is raised to 1 so that the category keeps a
        // place in the bar.
        QTest::newRow("a sliver") << 0.3 << 1000.0 << 1;
        QTest::newRow("a quarter") << 250.0 << 1000.0 << 250;
        // Held at 1000, the whole bar, although the share comes to 1200 thousandths.
        QTest::newRow("more than the month") << 1200.0 << 1000.0 << 1000;
        QTest::newRow("a half up") << 2.5 << 1000.0 << 3;
        QTest::newRow("just below a half") << 2.49 << 1000.0 << 2;
        // The least weight of 1 holds for an amount of 0 too.
        QTest::newRow("nothing") << 0.0 << 1000.0 << 1;
        // There is no share of a total of 0 or below, so the bar is empty rather than made of
        // segments with weight 0.
        QTest::newRow("no month total") << 40.0 << 0.0 << 0;
        QTest::newRow("a month total below 0") << 40.0 << -5.0 << 0;
    }
    void barWeights()
    {
        QFETCH(double, amount);
        QFETCH(double, total);
        QFETCH(int, weight);
        const QList<BarSegment> bar = BarSegment::bar({{QStringLiteral("rent"), amount}}, total);
        if (weight == 0) {
            QVERIFY(bar.isEmpty());
            return;
        }
        QCOMPARE(bar.size(), 1);
        QCOMPARE(bar.first().weight, weight);
    }

    void barLargestFirst()
    {
        const QList<BarSegment> bar = BarSegment::bar(
            {{QStringLiteral("bills"), 100}, {QStringLiteral("rent"), 500}, {QStringLiteral("other"), 100}}, 700);
        QStringList keys;
        for (const BarSegment& s : bar)
            keys << s.key;
        // bills and other tie at 100 and come out in the order they were given.
        QCOMPARE(keys, (QStringList{"rent", "bills", "other"}));
        // 500 of 700 is 714.28 thousandths, rounded to 714.
        QCOMPARE(bar.first().weight, 714);
    }

    // 120 rows of a month come as 50, 50 and 20 while the list is scrolled; a row recorded
    // meanwhile pushes the pages along, and the row that moves onto the next page is listed once.
    void pagesOfFifty()
    {
        now_ = QDateTime::currentDateTime();
        // The month before the present one is wholly past, so neither the rows of its 10th nor the
        // later one of its 15th can lie in the future.
        const QDate shown = QDate(now_.date().year(), now_.date().month(), 1).addMonths(-1);
        Json& data = bo_.shop().data();
        // The shop's data and the controller's clock are given the same day, so both speak of the
        // same months.
        data["expenses_dates_as_of"] = dayText(now_.date()).toStdString();
        Json seeded = Json::array();
        const QDateTime base(shown.addDays(9), QTime(8, 0));
        // Row i is recorded i minutes after 08:00, so no two rows share a time and their order is
        // fixed; the last is at 09:59 of the same day.
        for (int i = 1; i <= 119; ++i)
            seeded.push_back({{"exp_id", 1000 + i},
                              {"s_code", 1001},
                              {"exp_title", "Row " + std::to_string(i)},
                              {"exp_category", "supplies"},
                              {"exp_amount", i},
                              {"exp_currency", "TRY"},
                              {"exp_created", base.addSecs(i * 60).toString("yyyy-MM-dd HH:mm:ss").toStdString()}});
        data["expenses"] = seeded;

        ExpensesController* c = controller();
        QVERIFY(c);
        c->shift(-1);
        QVERIFY(waitIdle(c));
        QCOMPARE(c->items.size(), 50);
        QCOMPARE(c->total.get(), 119);
        // Five days newer than the others, it takes the first place of the first page, which is
        // already loaded, and pushes that page's last row onto the second.
        data["expenses"].push_back({{"exp_id", 2000},
                                    {"s_code", 1001},
                                    {"exp_title", "Recorded meanwhile"},
                                    {"exp_category", "rent"},
                                    {"exp_amount", 5},
                                    {"exp_currency", "TRY"},
                                    {"exp_created", base.addDays(5).toString("yyyy-MM-dd HH:mm:ss").toStdString()}});
        runTask(c->loadMore());
        // The second page brings 50 rows, but its first is listed already: 50 + 49 = 99.
        QCOMPARE(c->items.size(), 99);
        runTask(c->loadMore());
        // The third page holds the remaining 20 of the 120 rows now stored, which makes 119.
        QCOMPARE(c->items.size(), 119);
        QCOMPARE(c->page(), 3);
        // The last page is in, so this call asks for nothing: the page stays at 3, and the three
        // requests checked below end with page 3.
        runTask(c->loadMore());
        QCOMPARE(c->page(), 3);

        const QList<HttpRequest> asked = bo_.log().of(kList);
        QStringList pages;
        // The last three requests belong to the month moved to; the present month's first load
        // comes before them and is left out.
        for (const HttpRequest& r : asked.mid(asked.size() - 3))
            pages << DemoShop::textOf(r.query, "page") + QLatin1Char('/') + DemoShop::textOf(r.query, "limit");
        QCOMPARE(pages, (QStringList{"1/50", "2/50", "3/50"}));
        // A set drops repeats, so 119 different ids among 119 items prove that none is listed
        // twice. 2000 is missing because it stands on the first page, which was read before it was
        // recorded.
        QSet<qint64> seen;
        for (const Json& id : ids(c))
            seen.insert(id.get<qint64>());
        QCOMPARE(seen.size(), 119);
        QVERIFY(!seen.contains(2000));
    }

    void deletingARow_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("refused");
        // The exact body expected; empty when no delete request may go out.
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("notice");
        QTest::newRow("locked: a note, no question")
            << R"({"exp_id": 5, "exp_title": "Salary", "locked": 1})" << true << false << ""
            << "This expense is part of a paid salary. Cancel the payment from the employee page.";
        // The id goes back in the type it came in: the text "17" with its quotes, the number 17
        // without.
        QTest::newRow("the id as received")
            << R"({"exp_id": "17", "exp_title": "Printer paper"})" << true << false << R"({"id":"17"})"
            << "Expense deleted";
        QTest::newRow("a number id") << R"({"exp_id": 17, "exp_title": "Printer paper", "locked": false})" << true
                                     << false << R"({"id":17})"
                                     << "Expense deleted";
        QTest::newRow("not confirmed") << R"({"exp_id": 17, "exp_title": "Printer paper"})" << false << false << ""
                                       << "";
        // Here the notice text only says that there is one; the test takes the wording from
        // ApiException::errorText.
        QTest::newRow("refused by the service")
            << R"({"exp_id": 17, "exp_title": "Printer paper"})" << true << true << R"({"id":17})"
            << "err.expense_locked";
    }
    void deletingARow()
    {
        QFETCH(QString, row);
        QFETCH(bool, confirmed);
        QFETCH(bool, refused);
        QFETCH(QString, sent);
        QFETCH(QString, notice);
        ExpensesController* c = controller();
        QVERIFY(c);
        // Cleared after the first load, so lists() below counts nothing but what the deletion asks
        // for.
        bo_.server().log().clear();
        notices_.shown.clear();
        if (refused)
            bo_.server().answerJson(kDelete, 422, {{"success", false}, {"message", "expense_locked"}});
        else
            bo_.server().answerJson(kDelete, 200, {{"success", true}});
        QStringList asked;
        // A coroutine lambda keeps its captures in the lambda object, not in the coroutine's
        // frame, so it is a named local that lives until runTask has returned.
        const auto confirm = [&asked, confirmed](QString title) -> QCoro::Task<bool> {
            asked << title;
            co_return confirmed;
        };
        const Json expense = Json::parse(row.toStdString());
        const TaskOutcome<bool> done = runTask(c->remove(expense, confirm));
        // A refusal ends in a value too: remove() shows a notice and returns false instead of
        // letting the exception out.
        QVERIFY(done.value.has_value());
        // True needs a request that was sent and accepted; a locked, an unconfirmed and a refused
        // row all give false.
        QCOMPARE(*done.value, sent.size() > 0 && !refused);
        QVERIFY(waitIdle(c));
        const bool locked = JsonRead::boolv(expense, "locked");
        // The question is given the row's title, and a locked row is turned down before it is
        // asked.
        QCOMPARE(asked, locked ? QStringList{} : QStringList{JsonRead::str(expense, "exp_title")});
        QCOMPARE(bo_.log().count(kDelete), sent.isEmpty() ? 0 : 1);
        // Compared as raw text, so the quotes of the id count and no further key can slip in.
        if (!sent.isEmpty())
            QCOMPARE(QString::fromUtf8(bo_.log().last(kDelete).rawBody), sent);
        // Deleted, the month is asked again (and once more on the change tick); else nothing is.
        if (*done.value)
            QVERIFY(lists() >= 1);
        else
            QCOMPARE(lists(), 0);
        QCOMPARE(notices_.shown.size(), notice.isEmpty() ? 0 : 1);
        if (!notice.isEmpty()) {
            QCOMPARE(notices_.shown.first().text,
                     refused ? ApiException::errorText(QStringLiteral("expense_locked")) : notice);
            const Notices::Kind kind =
                locked ? Notices::Kind::Info : (refused ? Notices::Kind::Error : Notices::Kind::Success);
            QCOMPARE(notices_.shown.first().kind, kind);
        }
    }

    // Against the demo shop: the seeded locked salary is refused there too, any other row goes.
    void theShopDeletesUnlockedRowsOnly()
    {
        now_ = QDateTime::currentDateTime();
        ExpensesController* c = controller();
        QVERIFY(c);
        // Looks into the shop's own data and not into the controller's list, so it tells what the
        // service has done.
        const auto stored = [this](int id) {
            for (const Json& e : DemoShop::listOf(bo_.shop().data(), "expenses")) {
                if (DemoShop::intOf(e, "exp_id") == id)
                    return true;
            }
            return false;
        };
        const auto yes = [](QString) -> QCoro::Task<bool> { co_return true; };
        // Without this the row's absence after the deletion would prove nothing.
        QVERIFY(stored(208));
        runTask(c->remove(Json{{"exp_id", 208}, {"exp_title", "Tea and coffee for the shop"}}, yes));
        QVERIFY(!stored(208));
        // The row claims to be free; the service knows better.
        runTask(c->remove(Json{{"exp_id", 210}, {"exp_title", "September salary"}}, yes));
        QVERIFY(stored(210));
        // The last notice, since the successful deletion before it has left one of its own.
        QCOMPARE(notices_.shown.last().kind, Notices::Kind::Error);
        QVERIFY(waitIdle(c));
    }
};

// No test here makes a widget, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TstExpensesLogic)
#include "tst_expenses_logic.moc"
