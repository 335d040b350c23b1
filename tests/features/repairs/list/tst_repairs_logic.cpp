// The repairs list controller against the test back office: the query of each filter, the
// debounce, overtaken answers, the reading of answers, row patches and the route arguments.
#include "core/api/api_exception.h"
#include "core/api/data_sync.h"
#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/utils/json_read.h"
#include "features/repairs/list/repairs_controller.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

// Each slot runs between init() and cleanup() on a signed-in account. Two sources of rows are
// used: the test back office's own data, where the full list has 33 repairs on two pages, and
// bodies made by answer() and queued with answerJson. What the controller asked is read from the
// server's log, what it took in from its public fields.
class TstRepairsLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // A reference into f_, so f_ has to stay declared above it: members are initialised in the
    // order of their declaration.
    BackofficeFixture& bo_ = f_.bo();

    qsizetype lists() const { return bo_.log().count(QStringLiteral("repairs_list")); }
    // The raw query text is compared whole, so the tests also fix the order of the parameters and
    // the absence of any extra one.
    QString lastQuery() const { return QString::fromLatin1(bo_.log().last(QStringLiteral("repairs_list")).rawQuery); }

    // The account's list, its first load answered.
    RepairsController* list()
    {
        // The returned pointer does not own the controller; the scope does, and Scoped::remove
        // ends its life.
        auto* c = Scoped::put<RepairsController>([] { return std::make_unique<RepairsController>(); });
        // QVERIFY returns without a value and cannot be used in a function that returns a pointer.
        // A timeout is therefore handed on as null, and callers check it with QVERIFY(c).
        if (!waitIdle(c))
            return nullptr;
        return c;
    }
    // No load of `c` running, and every request answered and taken in.
    bool waitIdle(RepairsController* c)
    {
        // Order matters: the flags are polled for up to 5 seconds while events keep running, and
        // only when both are down is the back office settled. If the flags never drop, the &&
        // skips settle() and the result is false.
        return QTest::qWaitFor([c] { return !c->loading.get() && !c->loadingMore.get(); }, 5000) && bo_.settle();
    }
    // An answer of repairs_list made by the test: rows with these ids, on page `page` of `pages`.
    static Json answer(const QList<Json>& ids, int page = 1, int pages = 1, Json counts = Json::object())
    {
        // The ids come in as Json and not as numbers, so a test can mix 12 and "12" in one answer.
        Json data = Json::array();
        for (const Json& id : ids)
            data.push_back({{"r_id", id}, {"status", "pending"}, {"total", 5}});
        // The total is a fixed 40 however many rows are given, so it must not be compared with the
        // number of rows.
        return {{"success", true},
                {"data", data},
                {"pagination", {{"page", page}, {"pages", pages}, {"total", 40}}},
                {"counts", counts}};
    }
    static QList<qint64> ids(const RepairsController* c)
    {
        QList<qint64> out;
        // A row without r_id is read as -1 and so stays visible in a comparison instead of
        // shortening the list.
        for (const Json& r : c->items)
            out << r.value("r_id", qint64(-1));
        return out;
    }

private Q_SLOTS:
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Cleared after the sign-in, so every test starts with an empty log. The tests that
        // compare lists() with a plain 1 or 2 rely on this.
        bo_.server().log().clear();
    }
    void cleanup()
    {
        // Nothing this test asked may reach the next test's back office.
        QVERIFY(bo_.settleWithTick());
        // Comes after the settling above, while the back office can still answer what is open.
        f_.tearDown();
    }

    // The filters column is only a keyword that picks a branch in the test below; the query column
    // is the exact text expected on the wire.
    void queriesFollowTheFilters_data()
    {
        QTest::addColumn<QString>("filters");
        QTest::addColumn<QString>("query");
        // Overdue is a tab like the others for the controller, but it travels as its own flag, not
        // as status=overdue.
        QTest::newRow("overdue tab") << "overdue"
                                     << "page=1&limit=25&overdue=1";
        QTest::newRow("every filter")
            << "all"
            << "page=1&limit=25&status=ready&sort=due&technician=7&from=2025-03-07&to=2025-03-09";
        // The default order is left out of the query, so this equals the query of an untouched
        // list. The load is still expected to happen.
        QTest::newRow("newest sends no sort") << "newest"
                                              << "page=1&limit=25";
        QTest::newRow("oldest") << "oldest"
                                << "page=1&limit=25&sort=oldest";
        QTest::newRow("search trimmed") << "search"
                                        << "page=1&limit=25&search=ab";
        QTest::newRow("search with the overdue tab") << "search overdue"
                                                     << "page=1&limit=25&search=ab&overdue=1";
    }
    void queriesFollowTheFilters()
    {
        QFETCH(QString, filters);
        QFETCH(QString, query);
        RepairsController* c = list();
        QVERIFY(c);
        // Taken after the first load has been answered, so the difference counts only what the
        // filter caused.
        const qsizetype before = lists();
        if (filters == "overdue") {
            c->setStatus(QStringLiteral("overdue"));
        } else if (filters == "all") {
            // The field is written directly instead of through setStatus(), which would load by
            // itself. The single load of setFilters() then has to carry the tab too; a load for
            // each would break the count of before + 1.
            c->status = QStringLiteral("ready");
            c->setFilters(QStringLiteral("due"), Json{{"u_id", 7}, {"u_name", "Test"}},
                          DateRange{QDate(2025, 3, 7), QDate(2025, 3, 9)});
        } else if (filters == "newest") {
            c->setFilters(QStringLiteral("newest"));
        } else if (filters == "oldest") {
            c->setFilters(QStringLiteral("oldest"));
        } else if (filters == "search") {
            c->applyArgs(Json{{"search", " ab "}});
            // The box keeps the text as it was given, blanks included; only the query gets the
            // trimmed "ab".
            QCOMPARE(c->searchCtrl.get(), QStringLiteral(" ab "));
        } else {
            // Again the bare field, so the one request expected is that of the debounced search,
            // carrying both the tab and the trimmed text.
            c->status = QStringLiteral("overdue");
            c->onSearchChanged(QStringLiteral("ab "));
        }
        // Polled rather than compared at once, because the typed search sends its request only
        // after its pause.
        QTRY_COMPARE_WITH_TIMEOUT(lists(), before + 1, 3000);
        QCOMPARE(lastQuery(), query);
        QVERIFY(waitIdle(c));
        // A pause, not a wait: longer than the search's pause, after which no second load may come.
        QTest::qWait(RepairsController::kSearchDebounceMs + 70);
        QCOMPARE(lists(), before + 1);
    }

    void theSearchWaitsForTheTypingToStop_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("search");
        QTest::newRow("three keystrokes, one request") << QStringList{"a", "ab", "abc"} << 1 << "abc";
        // What counts is the text when the pause ends: "ab" equals the search in force, so the
        // passing "abx" never causes a request.
        QTest::newRow("a letter typed and deleted") << QStringList{"ab", "abx", "ab"} << 0 << "ab";
        // The comparison with the search in force is made on trimmed text, so " ab " is no change.
        QTest::newRow("blanks around the applied text") << QStringList{" ab", " ab "} << 0 << "ab";
    }
    void theSearchWaitsForTheTypingToStop()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, requests);
        QFETCH(QString, search);
        RepairsController* c = list();
        QVERIFY(c);
        // True for the rows starting with "ab" and " ab", false for the one starting with "a",
        // which therefore begins with no search in force.
        if (typed.first().contains("ab")) {
            // "ab" is the search in force before the typing starts.
            c->applyArgs(Json{{"search", "ab"}});
            QVERIFY(waitIdle(c));
        }
        const qsizetype before = lists();
        for (const QString& t : typed) {
            c->onSearchChanged(t);
            // Typing pace: each key comes well within the pause after the one before.
            QTest::qWait(100);
        }
        // A pause, not a wait: the search's pause after the last key passes; a late timer on a
        // busy machine is still waited for below.
        QTest::qWait(RepairsController::kSearchDebounceMs + 150);
        // For the rows expecting 0 requests this holds at once, so their proof is the full pause
        // waited before it. For the row expecting 1 it gives a late timer more time.
        QTRY_COMPARE_WITH_TIMEOUT(lists(), before + requests, 3000);
        QVERIFY(waitIdle(c));
        // Compared again once idle: the polling above stops at the first match and would miss a
        // further request arriving behind it.
        QCOMPARE(lists(), before + requests);
        QCOMPARE(c->search.get(), search);
    }

    void theSubmitKeyAndTheClearButton()
    {
        RepairsController* c = list();
        QVERIFY(c);
        qsizetype before = lists();
        c->onSearchChanged(QStringLiteral(" Ahmet "));
        // Called in the same turn of the event loop as the typing, so the debounce timer cannot
        // have fired yet and the request must come from the submit itself.
        c->submitSearch();
        QTRY_COMPARE_WITH_TIMEOUT(lists(), before + 1, 1000);
        QCOMPARE(lastQuery(), QStringLiteral("page=1&limit=25&search=Ahmet"));
        QVERIFY(waitIdle(c));
        // A pause, not a wait: the debounce was stopped, so its time passes without a load.
        QTest::qWait(RepairsController::kSearchDebounceMs + 100);
        QCOMPARE(lists(), before + 1);
        QVERIFY(!c->items.isEmpty());

        // A search is in force here, so clearing has to load the unfiltered list again.
        c->clearSearch();
        QTRY_COMPARE_WITH_TIMEOUT(lists(), before + 2, 1000);
        QCOMPARE(lastQuery(), QStringLiteral("page=1&limit=25"));
        QVERIFY(waitIdle(c));
        // Clearing with no search in force clears the box and asks nothing.
        c->onSearchChanged(QStringLiteral("x"));
        // "x" was typed but never applied. Clearing must also stop its pending timer, or the
        // search would still go out after the pause.
        c->clearSearch();
        QCOMPARE(c->searchCtrl.get(), QString());
        // A pause, not a wait: the search's pause passes without a load.
        QTest::qWait(RepairsController::kSearchDebounceMs + 100);
        QCOMPARE(lists(), before + 2);
    }

    void anOvertakenFirstPageIsDropped()
    {
        bo_.server().holdForLater(QStringLiteral("repairs_list"));
        // Not through list(), which would wait until the first load is answered; this test needs
        // that load still open.
        auto* c = Scoped::put<RepairsController>([] { return std::make_unique<RepairsController>(); });
        QVERIFY(c->loading.get());
        // The first request must have reached the server before the tab changes, otherwise it
        // would not be sure which of the two is held back.
        QTRY_COMPARE_WITH_TIMEOUT(lists(), 1, 2000);
        c->setStatus(QStringLiteral("ready"));
        // The second answer comes first; the first follows it and must change nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!c->loading.get(), 3000);
        QVERIFY(!c->items.isEmpty());
        const QList<qint64> ready = ids(c);
        // No answer held means the old one has been sent; the settle() after it makes sure the
        // controller has also received it before the rows are compared.
        QTRY_COMPARE_WITH_TIMEOUT(bo_.server().heldCount(), 0, 2000);
        QVERIFY(bo_.settle());
        QCOMPARE(ids(c), ready);
        for (const Json& r : c->items)
            QCOMPARE(QString::fromStdString(r.value("status", std::string())), QStringLiteral("ready"));
        QVERIFY(!c->loading.get());
    }

    void aNextPageAfterATabChangeIsDropped()
    {
        RepairsController* c = list();
        QVERIFY(c);
        // loadMore() asks nothing on the last page, so the test needs a second page to exist.
        QCOMPARE(c->pages(), 2);
        // Slows the answer of page 2, so the tab change happens while that request is still open.
        bo_.server().delay(QStringLiteral("repairs_list"), 300, 1);
        // The task is not waited for: loadingMore is already up when the call returns, and the tab
        // changes in that state.
        c->loadMore();
        QVERIFY(c->loadingMore.get());
        c->setStatus(QStringLiteral("ready"));
        QTRY_VERIFY_WITH_TIMEOUT(!c->loadingMore.get(), 3000);
        QCOMPARE(c->page(), 1);
        // The tab's own count serves as the expected number of rows, which holds as long as the
        // ready repairs fit on one page of 25. An appended page 2 of the old tab would make the
        // list longer.
        QCOMPARE(c->items.size(), qsizetype(c->counts.get().value(QStringLiteral("ready"))));
        for (const Json& r : c->items)
            QCOMPARE(QString::fromStdString(r.value("status", std::string())), QStringLiteral("ready"));
    }

    void aFailedNextPageIsSilentAndAskedAgain()
    {
        RecordingNotices notices;
        RepairsController* c = list();
        QVERIFY(c);
        const QList<qint64> first = ids(c);
        bo_.server().answerJson(QStringLiteral("repairs_list"), 500, Json{{"success", false}}, 1);
        runTask(c->loadMore());
        QCOMPARE(lastQuery(), QStringLiteral("page=2&limit=25"));
        QCOMPARE(ids(c), first);
        // The page number moves on only with a page that was taken in. It stays 1 here, which is
        // why the next loadMore() asks for page 2 again and leaves no gap.
        QCOMPARE(c->page(), 1);
        QVERIFY(!c->error.get());
        QVERIFY(notices.shown.isEmpty());
        runTask(c->loadMore());
        QCOMPARE(lastQuery(), QStringLiteral("page=2&limit=25"));
        QCOMPARE(c->page(), 2);
        // 25 rows of the first page and the 8 left on the second.
        QCOMPARE(c->items.size(), qsizetype(33));
        // The last page is in: nothing more is asked.
        const qsizetype before = lists();
        runTask(c->loadMore());
        QCOMPARE(lists(), before);
    }

    void countsStayWhenAnAnswerHasNone_data()
    {
        QTest::addColumn<QString>("counts");
        QTest::newRow("empty") << R"({"counts":{}})";
        QTest::newRow("missing") << R"({})";
        QTest::newRow("not a map") << R"({"counts":[1,2]})";
    }
    void countsStayWhenAnAnswerHasNone()
    {
        QFETCH(QString, counts);
        RepairsController* c = list();
        QVERIFY(c);
        const QMap<QString, int> before = c->counts.get();
        // Makes sure there are counts to lose: with an empty map before, a wiped map would look
        // the same as a kept one.
        QCOMPARE(before.value(QStringLiteral("all")), 33);
        Json body = answer({1, 2});
        body.erase("counts");
        // The row's object is merged over a body without counts: {} leaves the key missing, the
        // other two put it back as an empty map or as a list.
        body.update(Json::parse(counts.toStdString()));
        bo_.server().answerJson(QStringLiteral("repairs_list"), 200, body, 1);
        runTask(c->load());
        // The rows of the answer are taken in although its counts are not, so the load did not
        // fail as a whole.
        QCOMPARE(ids(c), (QList<qint64>{1, 2}));
        QCOMPARE(c->counts.get(), before);
    }

    void countsAreTruncatedAndNullIsZero()
    {
        RepairsController* c = list();
        QVERIFY(c);
        bo_.server().answerJson(QStringLiteral("repairs_list"), 200,
                                answer({1}, 1, 1, Json{{"all", 7.9}, {"ready", nullptr}}), 1);
        runTask(c->load());
        // 7.9 is cut to 7, not rounded to 8. The new map replaces the old one whole: only the two
        // keys of the answer are left.
        QCOMPARE(c->counts.get(), (QMap<QString, int>{{QStringLiteral("all"), 7}, {QStringLiteral("ready"), 0}}));
    }

    void aMissingPaginationMeansOnePage()
    {
        RepairsController* c = list();
        QVERIFY(c);
        QCOMPARE(c->pages(), 2);
        Json body = answer({1, 2});
        body.erase("pagination");
        bo_.server().answerJson(QStringLiteral("repairs_list"), 200, body, 1);
        runTask(c->load());
        QCOMPARE(c->page(), 1);
        QCOMPARE(c->pages(), 1);
        // Without pagination the total falls back to 0 even though two rows are shown.
        QCOMPARE(c->total.get(), 0);
        QVERIFY(!c->hasMorePages());
        const qsizetype before = lists();
        runTask(c->loadMore());
        QCOMPARE(lists(), before);
    }

    void aNextPageAppendsOnlyNewIds()
    {
        RepairsController* c = list();
        QVERIFY(c);
        bo_.server().answerJson(QStringLiteral("repairs_list"), 200, answer({1, 2, 3}, 1, 2), 1);
        runTask(c->load());
        bo_.server().answerJson(QStringLiteral("repairs_list"), 200, answer({3, 2, 4}, 2, 2), 1);
        runTask(c->loadMore());
        // Page 2 brings 3, 2 and 4; 3 and 2 are already shown, so only 4 is added and the rows
        // shown keep their order.
        QCOMPARE(ids(c), (QList<qint64>{1, 2, 3, 4}));
        QCOMPARE(c->page(), 2);
    }

    // The rows shown change between two pages: the next page still adds exactly the ids that
    // are not on screen, neither skipping one that went nor repeating one that came.
    void aNextPageSkipsWhatIsShownNow_data()
    {
        // The change column is a small command split at its blanks by the test: the first word
        // picks the action, the numbers are ids.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<Json>>("nextPage");
        QTest::addColumn<QList<qint64>>("shown");
        QTest::newRow("nothing changed") << "" << QList<Json>{3, 4} << QList<qint64>{1, 2, 3, 4};
        // After the removal 1 and 3 are shown. Id 2 on the next page is then no repeat and comes
        // back behind them.
        QTest::newRow("a row dropped here") << "remove 2" << QList<Json>{2, 4} << QList<qint64>{1, 3, 2, 4};
        // The patch frees id 2 and takes 12. Of the next page 2, 12, 4 only 12 is on screen, so 2
        // and 4 are added.
        QTest::newRow("a row patched to another id")
            << "patch 2 to 12" << QList<Json>{2, 12, 4} << QList<qint64>{1, 12, 3, 2, 4};
        // 5 came in without any load, yet the next page's 5 must be recognised as shown; only 6 is
        // added.
        QTest::newRow("rows set elsewhere") << "set 1 2 3 5" << QList<Json>{5, 6} << QList<qint64>{1, 2, 3, 5, 6};
        // Ids of the earlier first page no longer count: 1 was replaced by the reload and may be
        // added, while 8 is skipped.
        QTest::newRow("the first page loaded again")
            << "reload 7 8" << QList<Json>{1, 8, 9} << QList<qint64>{7, 8, 1, 9};
    }

    void aNextPageSkipsWhatIsShownNow()
    {
        QFETCH(QString, change);
        QFETCH(QList<Json>, nextPage);
        QFETCH(QList<qint64>, shown);
        RepairsController* c = list();
        QVERIFY(c);
        bo_.server().answerJson(QStringLiteral("repairs_list"), 200, answer({1, 2, 3}, 1, 2), 1);
        runTask(c->load());
        QCOMPARE(ids(c), (QList<qint64>{1, 2, 3}));
        // "patch 2 to 12" gives four words, so the old id is words[1] and the new one words[3].
        const QStringList words = change.split(u' ', Qt::SkipEmptyParts);
        if (change.startsWith(QLatin1String("remove"))) {
            c->removeLocal(words[1].toLongLong());
        } else if (change.startsWith(QLatin1String("patch"))) {
            c->patch(words[1].toLongLong(), Json{{"r_id", words[3].toLongLong()}});
        } else if (change.startsWith(QLatin1String("set"))) {
            QList<Json> rows;
            for (const QString& id : words.mid(1))
                rows << Json{{"r_id", id.toLongLong()}, {"status", "pending"}, {"total", 5}};
            // Writes the list directly, past the controller's own methods. Ids remembered only by
            // load(), patch() and removeLocal() would be out of date after this.
            c->items.assign(rows);
        } else if (change.startsWith(QLatin1String("reload"))) {
            QList<Json> first;
            for (const QString& id : words.mid(1))
                first << id.toLongLong();
            // Answered as page 1 of 2 again, so that loadMore() still has a page to ask for.
            bo_.server().answerJson(QStringLiteral("repairs_list"), 200, answer(first, 1, 2), 1);
            runTask(c->load());
        }
        bo_.server().answerJson(QStringLiteral("repairs_list"), 200, answer(nextPage, 2, 2), 1);
        runTask(c->loadMore());
        QCOMPARE(ids(c), shown);
    }

    void aCountThatIsNoNumberFailsTheLoad()
    {
        RepairsController* c = list();
        QVERIFY(c);
        const QList<qint64> before = ids(c);
        const QMap<QString, int> counts = c->counts.get();
        const int total = c->total.get();
        // The first count is valid and the second is not. The answer also differs from the state
        // before in its rows and pages, so anything taken in before the failure would show below.
        bo_.server().answerJson(QStringLiteral("repairs_list"), 200,
                                answer({1}, 1, 1, Json{{"all", 3}, {"ready", "x"}}), 1);
        runTask(c->load());
        // Checked before the next line reads through it.
        QVERIFY(c->error.get());
        QCOMPARE(c->error.get()->code(), ApiException::kInvalidResponse);
        QCOMPARE(ids(c), before);
        QCOMPARE(c->counts.get(), counts);
        QCOMPARE(c->total.get(), total);
        // The answer said one page; still 2 means the pagination was not taken in either.
        QCOMPARE(c->pages(), 2);
    }

    void patchAndRemoveMatchTheNumberOnly()
    {
        RepairsController* c = list();
        QVERIFY(c);
        // Three rows look like 12: two hold the number, one holds the text. They separate a match
        // by number from a match by text, and the first match from all matches.
        Json body = answer({12, "12", 13, 12});
        body["data"][0]["device_title"] = "iPhone 11";
        bo_.server().answerJson(QStringLiteral("repairs_list"), 200, body, 1);
        runTask(c->load());
        // A copy of the row, to be compared after the patch and again after the removal.
        const Json textId = c->items.at(1);
        c->patch(12, Json{{"status", "ready"}, {"remaining", nullptr}});
        QCOMPARE(c->items.at(0).value("status", std::string()), std::string("ready"));
        QCOMPARE(c->items.at(0).value("device_title", std::string()), std::string("iPhone 11"));
        QCOMPARE(c->items.at(0).value("total", 0), 5);
        // A null in the patch is stored as a value; it does not delete the key.
        QVERIFY(c->items.at(0).contains("remaining") && c->items.at(0)["remaining"].is_null());
        QVERIFY(c->items.at(1) == textId);
        // patch() changes only the first row with the id; the second 12 keeps its status.
        QCOMPARE(c->items.at(3).value("status", std::string()), std::string("pending"));
        // An unknown id adds no row.
        c->patch(99, Json{{"status", "ready"}});
        QCOMPARE(c->items.size(), qsizetype(4));

        const QMap<QString, int> counts = c->counts.get();
        const int total = c->total.get();
        c->removeLocal(12);
        // Unlike patch(), removeLocal() takes out every row with the number: of 12, "12", 13, 12
        // the text "12" and 13 remain.
        QCOMPARE(c->items.size(), qsizetype(2));
        QVERIFY(c->items.at(0) == textId);
        // Counts and total stay as the last answer gave them; a local removal does not recalculate
        // them.
        QCOMPARE(c->counts.get(), counts);
        QCOMPARE(c->total.get(), total);
    }

    void routeArguments_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("query"); // empty: no request
        QTest::addColumn<QString>("status");
        QTest::newRow("overdue wins over status") << R"({"overdue":true,"status":"ready"})"
                                                  << "page=1&limit=25&overdue=1"
                                                  << "overdue";
        QTest::newRow("status") << R"({"status":"ready"})"
                                << "page=1&limit=25&status=ready"
                                << "ready";
        // Only a real true counts; the number 1 is ignored and, with no other argument, nothing is
        // loaded.
        QTest::newRow("overdue not true") << R"({"overdue":1})"
                                          << ""
                                          << "";
        QTest::newRow("status not a text") << R"({"status":3})"
                                           << ""
                                           << "";
        QTest::newRow("empty map") << R"({})"
                                   << ""
                                   << "";
        // The argument is a bare JSON text, not the name of a tab; it is ignored instead of
        // failing.
        QTest::newRow("not a map") << R"("ready")"
                                   << ""
                                   << "";
        // An empty status is a valid argument, the tab of all repairs. It loads again even though
        // that tab is already open.
        QTest::newRow("the same tab again") << R"({"status":""})"
                                            << "page=1&limit=25"
                                            << "";
    }
    void routeArguments()
    {
        QFETCH(QString, args);
        QFETCH(QString, query);
        QFETCH(QString, status);
        RepairsController* c = list();
        QVERIFY(c);
        const qsizetype before = lists();
        c->applyArgs(Json::parse(args.toStdString()));
        QVERIFY(waitIdle(c));
        QCOMPARE(lists(), before + (query.isEmpty() ? 0 : 1));
        if (!query.isEmpty())
            QCOMPARE(lastQuery(), query);
        QCOMPARE(c->status.get(), status);
    }

    void argumentsOnTheFirstVisitOvertakeTheFirstLoad()
    {
        bo_.server().holdForLater(QStringLiteral("repairs_list"));
        auto* c = Scoped::put<RepairsController>([] { return std::make_unique<RepairsController>(); });
        // Applied without waiting, as happens when a route opens the list with arguments: the
        // first load is already on its way.
        c->applyArgs(Json{{"status", "ready"}});
        QTRY_COMPARE_WITH_TIMEOUT(bo_.server().heldCount(), 0, 3000);
        QVERIFY(waitIdle(c));
        // The first load and that of the arguments, counted from the log emptied in init().
        QCOMPARE(lists(), 2);
        QCOMPARE(c->items.size(), qsizetype(c->counts.get().value(QStringLiteral("ready"))));
        for (const Json& r : c->items)
            QCOMPARE(QString::fromStdString(r.value("status", std::string())), QStringLiteral("ready"));
    }

    void filtersCountAndResetInOneLoad()
    {
        RepairsController* c = list();
        QVERIFY(c);
        QCOMPARE(c->activeFilters(), 0);
        c->setFilters(QStringLiteral("due"), Json{{"u_id", 2}}, DateRange{QDate(2024, 1, 1), QDate(2026, 12, 31)});
        // Sort, technician and date range count as one each; both ends of the range together are
        // one filter.
        QCOMPARE(c->activeFilters(), 3);
        c->setStatus(QStringLiteral("ready"));
        c->onSearchChanged(QStringLiteral("a"));
        // Still 3: the tab and the search are not filters in this count.
        QCOMPARE(c->activeFilters(), 3);
        QVERIFY(waitIdle(c));
        // The typed search's pause passes and its load is answered: the filters below start from it.
        QTRY_COMPARE_WITH_TIMEOUT(c->search.get(), QStringLiteral("a"), 3000);
        QVERIFY(waitIdle(c));

        qsizetype before = lists();
        // Puts back sort, technician and dates in one load but keeps the tab and the search, as
        // the query below shows.
        c->resetFilters();
        QCOMPARE(c->activeFilters(), 0);
        QVERIFY(waitIdle(c));
        QCOMPARE(lists(), before + 1);
        QCOMPARE(lastQuery(), QStringLiteral("page=1&limit=25&search=a&status=ready"));

        before = lists();
        // Goes further than resetFilters(): the tab and the search are dropped too, still with a
        // single request.
        c->clearAll();
        QVERIFY(waitIdle(c));
        QCOMPARE(lists(), before + 1);
        QCOMPARE(lastQuery(), QStringLiteral("page=1&limit=25"));
        QCOMPARE(c->searchCtrl.get(), QString());
    }

    void aChangeTickReloadsWithTheRowsKept()
    {
        RepairsController* c = list();
        QVERIFY(c);
        bool blanked = false;
        // Collects with |= so that even a short rise of loading is remembered. The subscription
        // has to live until the reload is over, and it is declared after the flag it writes to, so
        // it is destroyed first.
        Subscription watch = c->loading.listen([&](const bool& on) { blanked |= on; });
        const qsizetype before = lists();
        DataSync::changed(QStringLiteral("repairs_add"));
        QTRY_COMPARE_WITH_TIMEOUT(lists(), before + 1, 2000);
        QVERIFY(waitIdle(c));
        // The reload by a tick runs without raising loading, so the rows stay on screen while the
        // answer is awaited.
        QVERIFY(!blanked);
        QVERIFY(!c->items.isEmpty());
        // Closed with the account, it follows the tick no more.
        QVERIFY(Scoped::remove<RepairsController>());
        DataSync::changed(QStringLiteral("repairs_add"));
        QVERIFY(bo_.settleWithTick());
        QCOMPARE(lists(), before + 1);
    }
};

// Supplies main() with a Qt application. The moc file is included below because the Q_OBJECT class
// is declared in a source file, not in a header.
QTEST_MAIN(TstRepairsLogic)
#include "tst_repairs_logic.moc"
