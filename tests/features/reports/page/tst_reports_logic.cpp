// The reports controller and what it reads, without a window, against the test back office: the
// values as their types read, the change against the period before, the answer's loose keys, the
// requests each choice sends, the change tick, answers out of order, a failed reload, and the
// spreadsheet saved into Downloads.
#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "features/reports/model/report_data.h"
#include "features/reports/model/report_table_state.h"
#include "features/reports/model/rp_fmt.h"
#include "features/reports/page/reports_controller.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QtTest>

namespace {

const QString kReports = QStringLiteral("reports_v2");
const QString kExport = QStringLiteral("reports_export");

Json parse(const char* text)
{
    return Json::parse(text);
}

// A file that cannot be opened gives the same empty bytes as an empty one, so callers compare with
// content that is not empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test signs in afresh, creates the controller through controller() and then looks at three
// things: the requests the back office logged, the controller's observable state, and the files in
// a temporary Downloads folder. Replies are changed by overrides on the server, and these must be
// in place before the request they are meant for; those for the first load therefore come before
// controller().
class TstReportsLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Refers into f_, so it has to stay declared after it: members are initialised in the order of
    // their declaration.
    BackofficeFixture& bo_ = f_.bo();
    QTemporaryDir home_;

    QString downloads() const { return QDir(home_.path()).filePath(QStringLiteral("Downloads")); }
    // The requests since init() cleared the log. controller() does not clear it, so its first load
    // counts as one in the sizes compared below.
    QList<HttpRequest> asked() const { return bo_.log().of(kReports); }

    // The account's controller, its first load ended and answered.
    ReportsController* controller()
    {
        auto* c = Scoped::put<ReportsController>([] { return std::make_unique<ReportsController>(); });
        // Waits for the first load to end, whether it succeeded or failed, and then for the back
        // office to settle. A null return means one of these did not happen in time, so each
        // caller checks the pointer before using it.
        if (!QTest::qWaitFor([c] { return !c->loading.get(); }, 5000) || !bo_.settle())
            return nullptr;
        return c;
    }

    // The answer of 1 to 21 December 2026, so that file names do not follow today's date.
    void answerDecember()
    {
        // Has to be set before controller(), because the first load brings the dates the file
        // names are built from. It stays in force until the overrides are cleared.
        bo_.server().answerJson(
            kReports, 200,
            Json{{"success", true}, {"from", "2026-12-01"}, {"to", "2026-12-21"}, {"section", {{"key", "sales"}}}});
    }

private Q_SLOTS:
    void initTestCase()
    {
        Translation::instance().setTables(TextTables::bundled());
        Translation::instance().setLanguage(QStringLiteral("en"));
        QVERIFY(home_.isValid());
        // With USERPROFILE gone, HOME alone names the home folder, and the exports land in the
        // temporary one instead of the user's own Downloads.
        qunsetenv("USERPROFILE");
        qputenv("HOME", QFile::encodeName(home_.path()));
    }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Signing in sends requests of its own; clearing afterwards keeps them out of the counts.
        bo_.log().clear();
        // Downloads starts empty for each row, since the tests count its files and expect the
        // first export to get a name without a number.
        QDir(downloads()).removeRecursively();
        QVERIFY(QDir().mkpath(downloads()));
    }
    void cleanup()
    {
        // Requests still under way are let finish before their overrides and the signed-in session
        // are taken away.
        QVERIFY(bo_.settleWithTick());
        bo_.server().clearOverrides();
        f_.tearDown();
    }

    void valuesByType_data()
    {
        // The value is written as JSON text, so that a row can choose between a number, a quoted
        // text, null and a truth value. The formatter treats these differently.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("expected");
        QTest::newRow("money") << "1234.5"
                               << "money"
                               << ""
                               << "1,234.50";
        QTest::newRow("money with its currency") << "1234.5"
                                                 << "money"
                                                 << "USD"
                                                 << "$1,234.50";
        // A whole amount is written without decimals, whereas 1234.5 above gets two.
        QTest::newRow("a negative amount") << "-5"
                                           << "money"
                                           << ""
                                           << "-5";
        // The quoted text is read as a number first, which is why it gets the thousands separator.
        QTest::newRow("int from a text") << "\"1234\""
                                         << "int"
                                         << ""
                                         << "1,234";
        // Rounding to the nearest even number would give -2 here.
        QTest::newRow("int, a half away from zero") << "-2.5"
                                                    << "int"
                                                    << ""
                                                    << "-3";
        QTest::newRow("qty") << "2.5"
                             << "qty"
                             << ""
                             << "2.5";
        // The small remainder is rounded away, and no decimal point or zeros are left behind.
        QTest::newRow("qty whole") << "100.001"
                                   << "qty"
                                   << ""
                                   << "100";
        QTest::newRow("pct") << "12.345"
                             << "pct"
                             << ""
                             << "12.3%";
        // 0.25 is held exactly in binary, so this is a true tie; rounding to even would give 0.2%.
        QTest::newRow("pct, a half away from zero") << "0.25"
                                                    << "pct"
                                                    << ""
                                                    << "0.3%";
        // -0.01 rounds to a negative zero, whose sign must not reach the text as "-0%".
        QTest::newRow("pct of nothing") << "-0.01"
                                        << "pct"
                                        << ""
                                        << "0%";
        QTest::newRow("days") << "3"
                              << "days"
                              << ""
                              << "3 days";
        // What cannot be read as a number is shown as it came, not as a zero amount.
        QTest::newRow("a text without a number") << "\"n/a\""
                                                 << "money"
                                                 << ""
                                                 << "n/a";
        QTest::newRow("a number text with blanks") << "\" 7.5 \""
                                                   << "qty"
                                                   << ""
                                                   << "7.5";
        QTest::newRow("the empty text") << "\"\""
                                        << "money"
                                        << ""
                                        << "";
        QTest::newRow("null") << "null"
                              << "money"
                              << ""
                              << "";
        QTest::newRow("another type keeps the text") << "1234.5"
                                                     << "text"
                                                     << ""
                                                     << "1234.5";
        // A truth value is not counted as 1, even under a numeric type.
        QTest::newRow("a truth value") << "true"
                                       << "int"
                                       << ""
                                       << "true";
    }
    void valuesByType()
    {
        QFETCH(QString, value);
        QFETCH(QString, type);
        QFETCH(QString, currency);
        QFETCH(QString, expected);
        QCOMPARE(RpFmt::value(Json::parse(value.toStdString()), type, currency), expected);
    }

    void theChangeAgainstThePeriodBefore_data()
    {
        QTest::addColumn<QString>("kpi");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("good"); // 1 good, 0 bad, -1 neutral, -2 no change shown
        // (110 - 100) / 100 is a rise of 10%. The arrow carries the direction, so the number
        // itself has no sign.
        QTest::newRow("a rise") << R"({"value":110,"prev":100})"
                                << "▲ 10%" << 1;
        QTest::newRow("a fall") << R"({"value":150,"prev":200})"
                                << "▼ 25%" << 0;
        // The same fall as the row before, with the same text; "better" changes only the
        // judgement.
        QTest::newRow("a fall where down is better") << R"({"value":150,"prev":200,"better":"down"})"
                                                     << "▼ 25%" << 1;
        // Percentages are subtracted, not divided: 13.25 - 12 = 1.25, rounded away from zero to
        // 1.3 points. A relative change would have been about 10.4%.
        QTest::newRow("points of a percentage") << R"({"value":13.25,"prev":12,"type":"pct"})"
                                                << "+1.3 pt" << 1;
        // Both figures come as texts and still count as numbers: 10 - 12.5 = -2.5.
        QTest::newRow("points down") << R"({"value":"10","prev":"12.5","type":"pct"})"
                                     << "-2.5 pt" << 0;
        QTest::newRow("no prev") << R"({"value":5})"
                                 << "" << -2;
        // A null counts like a missing key. It must not be read as 0, which would turn the figure
        // into "New".
        QTest::newRow("a null prev") << R"({"value":5,"prev":null})"
                                     << "" << -2;
        // Two zeros are a period without change, so neither a division by zero nor "New" may come
        // out.
        QTest::newRow("nothing both times") << R"({"value":0,"prev":0})"
                                            << "= 0%" << -1;
        // No percentage exists against a zero base, so a word stands in its place; it is still
        // judged good or bad.
        QTest::newRow("new") << R"({"value":5,"prev":0})"
                             << "New" << 1;
        QTest::newRow("new where down is better") << R"({"value":5,"prev":0,"better":"down"})"
                                                  << "New" << 0;
        // The change is 0.04%, which rounds to nothing. The judgement follows the rounded figure,
        // so the card does not colour a change it shows as zero.
        QTest::newRow("too small to show") << R"({"value":100.04,"prev":100})"
                                           << "= 0%" << -1;
        // The word counts as 0, so the change is (0 - 50) / 50, a full fall.
        QTest::newRow("a value without a number") << R"({"value":"x","prev":50})"
                                                  << "▼ 100%" << 0;
    }
    void theChangeAgainstThePeriodBefore()
    {
        QFETCH(QString, kpi);
        QFETCH(QString, text);
        QFETCH(int, good);
        const std::optional<ReportDelta> d = ReportKpi::from(Json::parse(kpi.toStdString())).delta();
        // No delta at all differs from a neutral one: the first is an empty optional, the second a
        // delta whose "good" is empty.
        if (good == -2) {
            QVERIFY(!d);
            return;
        }
        QVERIFY(d);
        QCOMPARE(d->text, text);
        QCOMPARE(d->good.has_value() ? int(*d->good) : -1, good);
    }

    void looseAnswerKeys()
    {
        // The answer mixes proper entries with missing keys, numbers sent as texts, texts sent as
        // numbers and entries of the wrong kind. Reading it must drop or convert each of these
        // without giving up the rest.
        const ReportAnswer a = ReportAnswer::from(parse(R"({
            "currency": "TRY", "from": "2026-12-01", "prev_to": "2026-11-30", "other_currencies": "3",
            "sections": [{"key": "sales", "title": "Sales"}, {"key": "stock"}, {"title": "x"}, "not an object"],
            "section": {"key": "sales", "notes": ["a", 2],
              "kpis": [{"label": "L", "value": "12", "tone": "good", "better": "down"}, 4],
              "charts": [{"type": "donut", "labels": ["a", 1], "series": [1, "2", "x"]},
                         {"key": "flow", "type": "bar", "series": [{"name": "in", "data": [1, 2]}, 7]}],
              "tables": [{"cols": [{"label": 5, "type": "money"}, {}], "rows": [[1, "x"], "not a row", [null]],
                          "total": ["T", 9], "after": [["A"], 3], "blank": [1, "2", "x", -1], "note": "n"}]}
        })"));
        QCOMPARE(a.currency, QStringLiteral("TRY"));
        // "to" is absent and reads as an empty text, while an absent "prev_from" below stays an
        // empty optional, so "not sent" can be told apart there.
        QCOMPARE(a.toDay, QString());
        QVERIFY(!a.prevFrom);
        QCOMPARE(a.prevTo, std::optional<QString>(QStringLiteral("2026-11-30")));
        QCOMPARE(a.otherCurrencies, 3);
        // Of four entries the plain text is dropped. The one without a key stays, with an empty
        // key.
        QCOMPARE(a.sections.size(), 3);
        // A section without a title shows its key instead.
        QCOMPARE(a.sections[1].title, QStringLiteral("stock"));
        QCOMPARE(a.sections[2].key, QString());
        const ReportSection& s = a.section;
        QCOMPARE(s.notes, std::optional<QStringList>(QStringList{QStringLiteral("a"), QStringLiteral("2")}));
        QCOMPARE(s.kpis.size(), 1);
        QVERIFY(s.kpis[0].betterDown);
        QVERIFY(s.kpis[0].prev.is_null());
        // The unreadable "x" becomes 0 and is not dropped, so that later slices would keep the
        // same positions as their labels.
        QCOMPARE(s.charts[0].slices, (QList<double>{1, 2, 0}));
        QCOMPARE(s.charts[0].labels, (QStringList{QStringLiteral("a"), QStringLiteral("1")}));
        // This chart, with the key "flow" and the type "bar", has to count as a line.
        QVERIFY(s.charts[1].isLine());
        QCOMPARE(s.charts[1].series.size(), 1);
        const ReportTable& t = s.tables.first();
        QCOMPARE(t.cols[0].label, QStringLiteral("5"));
        QCOMPARE(t.cols[1].type, QString());
        QCOMPARE(t.rows.size(), 2);
        // The text between the two rows was dropped, so index 1 is the row holding the null, which
        // reads as an empty cell.
        QCOMPARE(t.rows[1][0].text, QString());
        QVERIFY(t.total);
        QCOMPARE(t.total->at(1).number, std::optional<double>(9));
        QCOMPARE(t.after.size(), 1);
        // "2" is taken as a number, while "x" and -1 are dropped. Index 2 is kept although the
        // table has just two columns, so the set is not limited to existing columns.
        QCOMPARE(t.blank, (QSet<int>{1, 2}));
        // A section without notes has none, not an empty list.
        QVERIFY(!ReportSection::from(parse(R"({"notes": "x"})")).notes);
    }

    void aTablesRowsFilteredSortedAndCut()
    {
        // The rows hold what makes sorting hard: a word, a numeric text, a null and a missing cell
        // under a money heading, and names that differ in case. Column 2 is blank by declaration,
        // although the last row has a value in it.
        const ReportTable t = ReportTable::from(parse(R"({
            "cols": [{"label": "Name", "type": "text"}, {"label": "Sum", "type": "money"}, {"label": "Counted", "type": "qty"}],
            "rows": [["beta", 12], ["Alpha", "x"], ["gamma", "12.5"], ["delta", null], ["Beta 2", -5], ["short"],
                     ["eps", 1234.5, 3]],
            "blank": [2]})"));
        ReportTableState st;
        // passing() gives indexes into the table's rows, not copies. Without a filter or a sort
        // these are simply the table's own order.
        QCOMPARE(st.passing(t), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
        // Numbers start with the largest; a word, a null or no cell counts as 0; a numeric text as its number.
        st.tapHeading(t, 1);
        // As numbers the order is 1234.5, 12.5, 12, then rows 1, 3 and 5 as zeros, then -5.
        QCOMPARE(st.passing(t), (QList<int>{6, 2, 0, 1, 3, 5, 4}));
        // A second tap on the same heading turns the direction round.
        st.tapHeading(t, 1);
        // The three zeros stay in table order, 1, 3, 5, in this direction too. Reversing the
        // earlier list would give 5, 3, 1, so the sort has to be stable both ways.
        QCOMPARE(st.passing(t), (QList<int>{4, 1, 3, 5, 0, 2, 6}));
        // Texts from A, ignoring case.
        st.tapHeading(t, 0);
        QVERIFY(st.ascending);
        QCOMPARE(st.passing(t), (QList<int>{1, 0, 4, 3, 6, 2, 5}));
        // A blank column's heading keeps the order.
        st.tapHeading(t, 2);
        QCOMPARE(st.sortColumn, std::optional<int>(0));
        // The raw values are searched, not what the card writes.
        st.filter = QStringLiteral("beta");
        // The filter ignores case and leaves the chosen sort alone: "beta" comes before "Beta 2"
        // by name.
        QCOMPARE(st.passing(t), (QList<int>{0, 4}));
        st.filter = QStringLiteral("1234.5");
        QCOMPARE(st.passing(t), QList<int>{6});
        // The card writes this amount as 1,234.50, so a search through the written text would have
        // found row 6.
        st.filter = QStringLiteral("1,234");
        QVERIFY(st.passing(t).isEmpty());

        // The check needs both a number below zero and a numeric column; the cases below take away
        // one of these at a time.
        QVERIFY(ReportTableState::isNegative(t, t.rows[4], 1));
        QVERIFY(!ReportTableState::isNegative(t, t.rows[0], 1));
        const ReportTable texts =
            ReportTable::from(parse(R"({"cols": [{"type": "text"}, {"type": "money"}], "rows": [[-5, "-5"]]})"));
        // The text -5 reads the same but is not a negative number; a text column is never red.
        QCOMPARE(RpFmt::value(texts.rows[0][1], QStringLiteral("money")), QStringLiteral("-5"));
        QVERIFY(!ReportTableState::isNegative(texts, texts.rows[0], 1));
        QVERIFY(!ReportTableState::isNegative(texts, texts.rows[0], 0));
    }

    void theFirst25Rows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("cut");
        QTest::newRow("25") << 25 << false;
        // One row past the limit is the smallest table that is cut, so the two rows pin the
        // boundary from both sides.
        QTest::newRow("26") << 26 << true;
    }
    void theFirst25Rows()
    {
        QFETCH(int, rows);
        QFETCH(bool, cut);
        ReportTable t;
        t.cols = {ReportColumn{QStringLiteral("n"), QStringLiteral("int")}};
        for (int i = 0; i < rows; ++i)
            t.rows.append(ReportRow{ReportValue::of(i)});
        ReportTableState st;
        // The cut works on the rows left after filtering and sorting, not on the table, so
        // passing() comes first and its result is handed to both calls.
        const QList<int> passing = st.passing(t);
        QCOMPARE(ReportTableState::offersCut(passing), cut);
        QCOMPARE(st.shown(passing).size(), std::min(rows, 25));
        // Expanding lifts the cut: with 26 rows, 25 are shown before and 26 after.
        st.expanded = true;
        QCOMPARE(st.shown(passing).size(), rows);
    }

    void eachChoiceSendsItsPeriod()
    {
        ReportsController* c = controller();
        QVERIFY(c);
        QCOMPARE(asked().size(), 1);
        // The raw query is compared, so the order of the parameters counts as well as their
        // values.
        QCOMPARE(asked().first().rawQuery, QByteArray("section=overview&p=this_month"));
        QVERIFY(c->data.get());
        QCOMPARE(c->sec().key, QStringLiteral("overview"));
        QCOMPARE(c->currency(), QStringLiteral("TRY"));

        c->setRange(DateRange{QDate(2026, 11, 3), QDate(2026, 11, 20)});
        // Choosing a range switches the preset by itself, at once and before any answer has
        // arrived.
        QCOMPARE(c->preset.get(), QStringLiteral("custom"));
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().last(kReports).rawQuery, QByteArray("section=overview&from=2026-11-03&to=2026-11-20"));
        QCOMPARE(c->data.get()->fromDay, QStringLiteral("2026-11-03"));
        // 3 to 20 November is 18 days, both ends included. The 18 days before them run from 16
        // October to 2 November.
        QCOMPARE(c->data.get()->prevFrom, std::optional<QString>(QStringLiteral("2026-10-16")));

        c->setPreset(QStringLiteral("last_month"));
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().last(kReports).rawQuery, QByteArray("section=overview&p=last_month"));
        // The picker reopens on the last custom range.
        QCOMPARE(c->range.get(), (std::optional<DateRange>(DateRange{QDate(2026, 11, 3), QDate(2026, 11, 20)})));

        // The chosen period again reloads; the chosen section again sends nothing.
        c->setPreset(QStringLiteral("last_month"));
        QVERIFY(bo_.settle());
        // Four requests so far: the first load, the custom range, last month, and last month
        // chosen again.
        QCOMPARE(asked().size(), 4);
        c->setSection(QStringLiteral("overview"));
        QVERIFY(bo_.settle());
        QCOMPARE(asked().size(), 4);

        c->setSection(QStringLiteral("sales"));
        QVERIFY(bo_.settle());
        // Changing the section keeps the period chosen before.
        QCOMPARE(bo_.log().last(kReports).rawQuery, QByteArray("section=sales&p=last_month"));
        QCOMPARE(c->sec().key, QStringLiteral("sales"));
        QCOMPARE(c->sec().tables.first().rows.size(), 60);
    }

    void aWriteElsewhereReloads()
    {
        ReportsController* c = controller();
        QVERIFY(c);
        // The write goes through the shared client and not through the controller, so the change
        // tick is what tells the controller to load again.
        const TaskOutcome<Json> write =
            runTask(ApiClient::I().post(QStringLiteral("hr"), Json{{"action", "punch"}, {"expect", "in"}}));
        QVERIFY(write.value);
        QVERIFY(bo_.settleWithTick());
        QTRY_COMPARE_WITH_TIMEOUT(asked().size(), 2, 3000);
        // The second settling gives a doubled reload time to show up; the count must still be two
        // after it.
        QVERIFY(bo_.settleWithTick());
        QCOMPARE(asked().size(), 2);
        QCOMPARE(asked().last().rawQuery, QByteArray("section=overview&p=this_month"));
    }

    void answersOutOfOrderLeaveTheNewestChoice()
    {
        ReportsController* c = controller();
        QVERIFY(c);
        // The stock answer comes back after the sales one asked later.
        ReplyOverride older;
        older.holdForLater = true;
        // Just one reply is held. Without the limit the sales reply would be held back too, and
        // the order would not be turned round.
        older.times = 1;
        bo_.server().addOverride(kReports, older);
        c->setSection(QStringLiteral("stock"));
        // The stock request must have reached the server before sales is chosen; otherwise the
        // hold could catch the wrong one.
        QTRY_COMPARE_WITH_TIMEOUT(asked().size(), 2, 3000);
        c->setSection(QStringLiteral("sales"));
        // Once nothing is held, the late stock reply has been released. Checking the section
        // earlier would pass without testing anything.
        QTRY_COMPARE_WITH_TIMEOUT(bo_.server().heldCount(), 0, 3000);
        QVERIFY(bo_.settle());
        QCOMPARE(asked().size(), 3);
        QCOMPARE(c->sec().key, QStringLiteral("sales"));
        // The outdated answer must not leave the loading state switched on either.
        QVERIFY(!c->loading.get());
    }

    void aFailedReloadKeepsTheAnswerAndSaysWhy()
    {
        RecordingNotices notices;
        // Good for one request, so the first load fails and the next one gets the back office's
        // real answer.
        bo_.server().answerJson(kReports, 500, Json{{"success", false}, {"message", "server_error"}}, 1);
        ReportsController* c = controller();
        QVERIFY(c);
        // The first load's failure is the error view's, not a toast.
        QVERIFY(!c->data.get());
        QVERIFY(c->error.get());
        QVERIFY(notices.shown.isEmpty());
        // A load that succeeds brings the data and clears the error the first one left.
        QVERIFY(runTask(c->load()).finished);
        const auto held = c->data.get();
        QVERIFY(held);
        QVERIFY(!c->error.get());

        QList<bool> loadingSeen;
        // The listener records each change, since a short flash of the loading state would be over
        // before it could be read afterwards.
        const Subscription sub = c->loading.listen([&loadingSeen](bool on) { loadingSeen << on; });
        bo_.server().answerJson(kReports, 500, Json{{"success", false}, {"message", "server_error"}}, 1);
        QVERIFY(runTask(c->load()).finished);
        // The old answer stays on show next to the error, so a failed reload does not empty the
        // page.
        QCOMPARE(c->data.get(), held);
        QVERIFY(c->error.get());
        // With an answer already held, a reload runs without the loading state, which would
        // otherwise replace the page's content.
        QVERIFY(!loadingSeen.contains(true));
        // This time the failure is told by a notice, because the page still shows data. The one
        // notice also proves that the successful load before it said nothing.
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Error);
        QCOMPARE(notices.shown.first().text, ApiException::errorText(QStringLiteral("server_error")));
    }

    void aCashierIsRefused()
    {
        // Replaces the admin session from init(). It has to happen before controller(), so that
        // the first load is sent as the cashier.
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        ReportsController* c = controller();
        QVERIFY(c);
        QVERIFY(!c->data.get());
        QVERIFY(c->error.get());
        QCOMPARE(c->error.get()->status(), std::optional<int>(403));
        QCOMPARE(c->error.get()->code(), QStringLiteral("forbidden"));
    }

    void theSpreadsheetIsSavedIntoDownloads()
    {
        // Takes the addresses the controller hands to the launcher, so that no real program opens
        // the saved files and the test can count them.
        LauncherRegistry launchers;
        RecordingNotices notices;
        answerDecember();
        ReportsController* c = controller();
        QVERIFY(c);
        // The controller already holds the December dates, so its file names keep them after the
        // override is gone. A reload from here on would bring other dates.
        bo_.server().clearOverrides();
        static const char kWorkbook[] = "PK\x03\x04 the service's workbook";
        // The length is given without the closing zero byte, so the comparison covers exactly the
        // bytes sent.
        const QByteArray workbook(kWorkbook, sizeof kWorkbook - 1);
        bo_.server().answer(kExport, 200, workbook, ReportsController::kXlsxType);

        QVERIFY(runTask(c->excel(QStringLiteral("sales"))).finished);
        // The request names the preset, while the file name below takes the two dates from the
        // answer on show.
        QCOMPARE(bo_.log().last(kExport).rawQuery, QByteArray("which=sales&p=this_month"));
        const QString first = QDir(downloads()).filePath(QStringLiteral("tolvaren-sales-2026-12-01_2026-12-21.xlsx"));
        QCOMPARE(readAll(first), workbook);
        QCOMPARE(notices.shown.size(), 2);
        QCOMPARE(notices.shown[0].text, tx(QStringLiteral("rp.preparing")));
        QCOMPARE(notices.shown[1].kind, Notices::Kind::Success);
        QVERIFY(notices.shown[1].text.contains(first));
        QVERIFY(c->exporting.get().isEmpty());

        // The same export again must leave the first file as it is and take the next free name,
        // ending in " (2)".
        QVERIFY(runTask(c->excel(QStringLiteral("sales"))).finished);
        QCOMPARE(readAll(QDir(downloads()).filePath(QStringLiteral("tolvaren-sales-2026-12-01_2026-12-21 (2).xlsx"))),
                 workbook);

        // All sections go under "reports".
        QVERIFY(runTask(c->excel(QStringLiteral("all"))).finished);
        QVERIFY(
            QFile::exists(QDir(downloads()).filePath(QStringLiteral("tolvaren-reports-2026-12-01_2026-12-21.xlsx"))));
        // One address for each of the three exports, the repeated one included.
        QCOMPARE(launchers.launcher.urls().size(), 3);
    }

    void aFailedExportWritesNothing()
    {
        RecordingNotices notices;
        ReportsController* c = controller();
        QVERIFY(c);
        // The demo shop refuses a section it does not know with a JSON error.
        QVERIFY(runTask(c->excel(QStringLiteral("nosuch"))).finished);
        // The unknown section is sent and refused by the server; the controller does not stop it
        // beforehand.
        QCOMPARE(bo_.log().count(kExport), 1);
        QVERIFY(QDir(downloads()).isEmpty());
        // The last notice is looked at, since an export announces that it is preparing before the
        // outcome is known.
        QCOMPARE(notices.shown.last().kind, Notices::Kind::Error);
        QCOMPARE(notices.shown.last().text, ApiException::errorText(QStringLiteral("invalid_section")));
        QVERIFY(c->exporting.get().isEmpty());
        // The answer shown stays.
        QVERIFY(c->data.get());
        QVERIFY(!c->error.get());
    }

    void oneExportAtATime()
    {
        ReportsController* c = controller();
        QVERIFY(c);
        // The first export is kept waiting for 400 ms, which leaves time to start a second one
        // while it runs.
        bo_.server().delay(kExport, 400, 1);
        // A QCoro task starts running when it is called, so the request goes out before anything
        // awaits it. The task is kept and awaited further down, so the export ends inside the
        // test.
        QCoro::Task<> running = c->excel(QStringLiteral("stock"));
        QTRY_COMPARE_WITH_TIMEOUT(bo_.log().count(kExport), 1, 3000);
        // A value that is not empty marks an export as running; it names the kind of file, not the
        // section.
        QCOMPARE(c->exporting.get(), QStringLiteral("xlsx"));
        // This call ends without sending anything. It is dropped and not queued, as the single
        // request counted at the end shows.
        QVERIFY(runTask(c->excel(QStringLiteral("sales"))).finished);
        QVERIFY(runTask(std::move(running)).finished);
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kExport), 1);
        QCOMPARE(bo_.log().last(kExport).rawQuery, QByteArray("which=stock&p=this_month"));
        const QStringList saved = QDir(downloads()).entryList(QDir::Files);
        QCOMPARE(saved.size(), 1);
        // The demo shop's workbook is a zip archive.
        QVERIFY(readAll(QDir(downloads()).filePath(saved.first())).startsWith("PK\x03\x04"));
    }

    void fileNamesOfOddDates_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("saved");
        // Both dates are empty, so just the underscore that joins them is left.
        QTest::newRow("no dates") << R"({"success":true})"
                                  << "tolvaren-sales-_.xlsx";
        // In the name each ".." shrinks to a single dot and each slash becomes an underscore:
        // "../../x" turns into "._._x", which can no longer lead to another folder.
        QTest::newRow("a date that climbs out") << R"({"success":true,"from":"../../x","to":"2026-12-21"})"
                                                << "tolvaren-sales-._._x_2026-12-21.xlsx";
    }
    void fileNamesOfOddDates()
    {
        QFETCH(QString, answer);
        QFETCH(QString, saved);
        bo_.server().answerJson(kReports, 200, Json::parse(answer.toStdString()));
        ReportsController* c = controller();
        QVERIFY(c);
        // Removes the odd answer from the server, while the controller keeps the dates it has
        // read.
        bo_.server().clearOverrides();
        QVERIFY(runTask(c->excel(QStringLiteral("sales"))).finished);
        const QStringList files = QDir(downloads()).entryList(QDir::Files);
        // One file in Downloads shows that the export did save something, so the checks on the
        // home folder below do not pass merely because nothing was written.
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first(), saved);
        // Nothing is written outside Downloads, whatever the name holds.
        QVERIFY(QDir(home_.path()).entryList(QDir::Files).isEmpty());
        QVERIFY(!QFile::exists(QDir(home_.path()).filePath(QStringLiteral("x_2026-12-21.xlsx"))));
    }
};

// Runs on a core application without a window system, which is enough because the controller is
// driven without widgets.
QTEST_GUILESS_MAIN(TstReportsLogic)
#include "tst_reports_logic.moc"
