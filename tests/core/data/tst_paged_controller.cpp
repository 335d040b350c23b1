// The paged list controller over the demo shop's customer list: search debounce, stale
// answers, load-more with rows already shown, failed loads and the change tick.
#include "core/api/api_client.h"
#include "core/api/data_sync.h"
#include "core/data/paged_controller.h"
#include "core/storage/app_storage.h"
#include "core/utils/json_read.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QTest>

namespace {

// The smallest list the controller can run: it names the endpoint, the key that tells rows apart
// and the page size, and adds a sort to the query. The public fields let a test change what the
// next load asks for.
class CustomersList : public PagedController {
public:
    int pageSize = 25;
    QString sort = QStringLiteral("recent");
    // One entry for each payload handed over: true when a first page replaced the rows, false when
    // a next page was added to them.
    QList<bool> payloads;

protected:
    QString endpoint() const override { return QStringLiteral("customers_list"); }
    QString idKey() const override { return QStringLiteral("c_id"); }
    int limit() const override { return pageSize; }
    Json query() const override { return Json{{"sort", sort.toStdString()}}; }
    void onPayload(const Json&, bool replaced) override { payloads << replaced; }
};

// Keeps the order of the rows, so comparing two results also compares their sorting.
QList<int> ids(const ObsList<Json>& rows)
{
    QList<int> out;
    for (const Json& r : rows)
        out << int(JsonRead::intv(r, "c_id"));
    return out;
}

} // namespace

// Each test gets a new store, server state and list. The list is made only in start() or in the
// test itself, so that a test can prepare the server's answer before the first request goes out.
// Expected rows come from directPage(), which asks the same service without the controller.
class TstPagedController : public QObject {
    Q_OBJECT

private:
    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;
    std::unique_ptr<CustomersList> list_;

    qsizetype listRequests() { return bo_.log().count(QStringLiteral("customers_list")); }

    // Starts the controller and waits for its first page.
    void start(int pageSize = 25)
    {
        list_ = std::make_unique<CustomersList>();
        list_->pageSize = pageSize;
        list_->init();
        // loading is already true before init(), so this wait cannot pass before the first answer
        // has been handled.
        QTRY_VERIFY_WITH_TIMEOUT(!list_->loading.get(), 3000);
        QVERIFY(!list_->items.isEmpty());
    }

    // These requests go into the same server log, so a test that reads the last request or a count
    // has to do so before calling this.
    QList<int> directPage(int page, int limit, const QString& sort = QStringLiteral("recent"))
    {
        const auto out = runTask(ApiClient::I().get(
            QStringLiteral("customers_list"), Json{{"page", page}, {"limit", limit}, {"sort", sort.toStdString()}}));
        QList<int> result;
        for (const Json& r : JsonRead::listv(*out.value, "data"))
            result << int(JsonRead::intv(r, "c_id"));
        return result;
    }

private Q_SLOTS:
    void init()
    {
        store_ = std::make_unique<TempStore>();
        bo_.reset();
        ApiClient::I().setApiBase(bo_.baseUrl().toString());
        ApiClient::I().setTimeouts({2000, 2000, 2000, 2000});
        // Set after the temporary store is made, because that is where the token is kept.
        AppStorage::setToken(bo_.tokenFor());
    }

    void cleanup()
    {
        // A test may have ended before it made a list. Closing comes first, then the list goes,
        // and the store it worked with goes last.
        if (list_)
            list_->close();
        list_.reset();
        store_.reset();
    }

    void firstPageWithTheProtocolQuery()
    {
        start();
        // Taken before directPage() below, which would otherwise be the last request in the log.
        const HttpRequest r = bo_.log().last(QStringLiteral("customers_list"));
        QCOMPARE(QString::fromLatin1(r.rawQuery), QStringLiteral("page=1&limit=25&sort=recent"));
        QCOMPARE(ids(list_->items), directPage(1, 25));
        QCOMPARE(list_->page(), 1);
        QVERIFY(list_->pages() > 1);
        // More than one page of 25 is needed for the check on pages() above to hold.
        QVERIFY(list_->total.get() > 25);
        QCOMPARE(list_->payloads, QList<bool>{true});
        QVERIFY(!list_->error.get());
    }

    void threeQuickKeystrokesSendOneSearch()
    {
        start();
        const qsizetype before = listRequests();
        // Typing pace, then a pause, not a wait: before the search's pause is over nothing is asked.
        list_->onSearchChanged(QStringLiteral("a"));
        QTest::qWait(150);
        list_->onSearchChanged(QStringLiteral("ab"));
        QTest::qWait(150);
        list_->onSearchChanged(QStringLiteral("abc "));
        // Ends 100 ms before the search is due, counted from the last keystroke. Had the pause run
        // from the first one, 300 ms earlier, the request would already be in the log.
        QTest::qWait(PagedController::kSearchDebounceMs - 100);
        QCOMPARE(listRequests(), before);
        QTRY_COMPARE_WITH_TIMEOUT(listRequests(), before + 1, 3000);
        // Lets everything under way finish, so that a second search would be seen by the count
        // that follows.
        QVERIFY(bo_.settle());
        QCOMPARE(listRequests(), before + 1);
        // The blank after "abc" is gone from the query, and a new search starts again at page 1.
        QCOMPARE(QString::fromLatin1(bo_.log().last(QStringLiteral("customers_list")).rawQuery),
                 QStringLiteral("page=1&limit=25&search=abc&sort=recent"));
        QCOMPARE(list_->search.get(), QStringLiteral("abc"));
    }

    void searchesThatChangeNothingSendNothing()
    {
        start();
        const qsizetype before = listRequests();
        // Blanks alone trim to the empty text, which is the search already in force, so there is
        // nothing to ask.
        list_->onSearchChanged(QStringLiteral("  "));
        // A pause, not a wait: the search's pause passes without a search.
        QTest::qWait(PagedController::kSearchDebounceMs + 100);
        list_->clearSearch();
        QVERIFY(bo_.settle());
        QCOMPARE(listRequests(), before);

        list_->onSearchChanged(QStringLiteral("Yılmaz"));
        QTRY_COMPARE_WITH_TIMEOUT(listRequests(), before + 1, 1000);
        // Two payloads are the first page and the search. Waiting for both makes sure the clear
        // below starts from a finished search.
        QTRY_VERIFY_WITH_TIMEOUT(!list_->loading.get() && list_->payloads.size() == 2, 2000);
        list_->clearSearch();
        QCOMPARE(listRequests(), before + 1); // the clear reloads at once, without the debounce
        QTRY_COMPARE_WITH_TIMEOUT(listRequests(), before + 2, 1000);
        QCOMPARE(list_->searchCtrl.get(), QString());
        QVERIFY(!bo_.log().last(QStringLiteral("customers_list")).query.contains("search"));
    }

    void theNewestLoadWins()
    {
        start();
        // Holds back one request only, the load by name; the load by debt is answered normally and
        // so comes first.
        bo_.server().holdForLater(QStringLiteral("customers_list"), 1);
        list_->sort = QStringLiteral("name");
        list_->load(); // its answer comes back last
        list_->sort = QStringLiteral("debt");
        list_->load();
        QTRY_COMPARE_WITH_TIMEOUT(bo_.server().heldCount(), 0, 3000);
        QVERIFY(bo_.settle()); // the held answer has arrived and been dropped
        QCOMPARE(ids(list_->items), directPage(1, 25, QStringLiteral("debt")));
        // If both sorts gave the same rows, the comparison above would pass whichever answer had
        // won.
        QVERIFY(directPage(1, 25, QStringLiteral("debt")) != directPage(1, 25, QStringLiteral("name")));
        QVERIFY(!list_->loading.get());
    }

    void loadMoreSkipsRowsAlreadyShown()
    {
        start(5);
        const QList<int> first = ids(list_->items);
        // A customer added on the service shifts every page by one row.
        Json added = bo_.shop().data()["customers"][0];
        added["c_id"] = 99999;
        added["s_code"] = 1001;
        bo_.shop().data()["customers"].push_back(added);

        // With a page size of 5, page 2 now starts with the fifth row already shown, followed by
        // the old rows 6 to 9. The repeated row is recognised by its c_id and skipped.
        QVERIFY(runTask(list_->loadMore()).value);
        const QList<int> all = ids(list_->items);
        QCOMPARE(all.size(), 9); // 5 shown + the 4 new of the shifted page
        QCOMPARE(all.mid(0, 5), first);
        QCOMPARE(QSet<int>(all.begin(), all.end()).size(), all.size());
        QCOMPARE(list_->page(), 2);
        QCOMPARE(list_->payloads, (QList<bool>{true, false}));
    }

    void aFailedReloadKeepsTheRows()
    {
        start();
        const QList<int> shown = ids(list_->items);
        QList<bool> loadingSeen;
        // Listening starts after the first page, so only the reload is recorded. With rows on the
        // screen, a reload must not set loading to true.
        const Subscription s = list_->loading.listen([&loadingSeen](const bool& v) { loadingSeen << v; });
        // The failure is given for one request, so the retry below gets the real list again.
        bo_.server().answerJson(QStringLiteral("customers_list"), 500, Json{{"message", "server_down"}}, 1);
        QVERIFY(runTask(list_->load()).value);
        QCOMPARE(ids(list_->items), shown);
        QVERIFY(list_->error.get().has_value());
        // The error's code comes from the message in the body, not from the status 500.
        QCOMPARE(list_->error.get()->code(), QStringLiteral("server_down"));
        QVERIFY(!loadingSeen.contains(true));
        QVERIFY(runTask(list_->load()).value); // a retry clears the error
        QVERIFY(!list_->error.get().has_value());
    }

    void aFailedFirstLoadShowsTheError()
    {
        // Prepared before init(), which sends the first request. start() cannot be used here
        // because it expects rows.
        bo_.server().answerJson(QStringLiteral("customers_list"), 500, Json{{"message", "server_down"}}, 1);
        list_ = std::make_unique<CustomersList>();
        QVERIFY(list_->loading.get());
        list_->init();
        QTRY_VERIFY_WITH_TIMEOUT(!list_->loading.get(), 3000);
        QVERIFY(list_->items.isEmpty());
        QCOMPARE(list_->error.get()->code(), QStringLiteral("server_down"));
    }

    void aFailedNextPageIsSilent()
    {
        start(5);
        bo_.server().answerJson(QStringLiteral("customers_list"), 500, Json{{"message", "x"}}, 1);
        QVERIFY(runTask(list_->loadMore()).value);
        QCOMPARE(list_->items.size(), 5);
        // The page number moves on only after a success, so page 2 is not passed over because of
        // this failure.
        QCOMPARE(list_->page(), 1);
        QVERIFY(!list_->error.get());
        QVERIFY(!list_->loadingMore.get());
    }

    void aNewFirstLoadDropsTheNextPage()
    {
        start(5);
        // The delay applies to one request, the next page asked for first, so the reload overtakes
        // it.
        bo_.server().delay(QStringLiteral("customers_list"), 300, 1);
        auto more = list_->loadMore();
        QVERIFY(runTask(list_->load()).value);
        // The overtaken task still ends normally; its late rows are simply not added, which the
        // two checks below confirm.
        QVERIFY(runTask(std::move(more)).value);
        QCOMPARE(ids(list_->items), directPage(1, 5));
        QCOMPARE(list_->page(), 1);
    }

    void withoutPaginationThereIsNoNextPage()
    {
        // The answer has no pagination, and the 7 in its data is not an object: that entry is left
        // out, while the rows around it stay.
        bo_.server().answerJson(
            QStringLiteral("customers_list"), 200,
            Json{{"success", true}, {"data", Json::array({Json{{"c_id", 1}}, 7, Json{{"c_id", 2}}})}});
        start();
        QCOMPARE(ids(list_->items), (QList<int>{1, 2}));
        QCOMPARE(list_->pages(), 1);
        const qsizetype before = listRequests();
        QVERIFY(runTask(list_->loadMore()).value);
        // With pages() at 1 there is nothing after the first page, so loadMore() ends without a
        // request.
        QCOMPARE(listRequests(), before);
    }

    void theChangeTickReloadsUntilClosed()
    {
        start();
        const qsizetype before = listRequests();
        DataSync::changed(QStringLiteral("customers_add"));
        QTRY_COMPARE_WITH_TIMEOUT(listRequests(), before + 1, 2000);

        list_->onSearchChanged(QStringLiteral("x"));
        // Closed while a typed search is still waiting, so both that search and the later tick
        // must come to nothing. cleanup() closes the list again, so a second close() has to do no
        // harm.
        list_->close();
        DataSync::changed(QStringLiteral("customers_add"));
        // A pause, not a wait: the typed search's pause passes, closed with the list.
        QTest::qWait(PagedController::kSearchDebounceMs);
        // Waits for the tick as well, so that the unchanged count means the tick was ignored and
        // not that it had yet to come.
        QVERIFY(bo_.settleWithTick());
        QCOMPARE(listRequests(), before + 1);
    }
};

QTEST_MAIN(TstPagedController)
#include "tst_paged_controller.moc"
