// What a paged list reads of an answer besides its rows: read whole before anything is set, so
// that an answer it cannot read fails the load and changes nothing, and set just before the
// rows; and the moment each first-page load starts, of which only the newest's answer applies.
#include "core/data/paged_controller.h"
#include "core/utils/json_read.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QtTest>

namespace {

class CustomersList : public PagedController {
public:
    // What the test says the moment is when a load starts.
    QString moment;
    int starts = 0;
    QList<bool> reads;
    // The moment of the load whose answer was last set, and the rows shown as it was set.
    QString setFor;
    qsizetype rowsWhenSet = -1;
    int pageWhenSet = 0;

protected:
    QString endpoint() const override { return QStringLiteral("customers_list"); }
    QString idKey() const override { return QStringLiteral("c_id"); }
    int limit() const override { return 5; }
    void onLoadStart() override
    {
        ++starts;
        askedAt_ = moment;
    }
    std::function<void()> readPayload(const Json& answer, bool replace) override
    {
        reads << replace;
        if (JsonRead::mapv(answer, "extra").contains("bad"))
            throw ApiException(ApiException::kInvalidResponse, std::nullopt, answer, QStringLiteral("bad extra"));
        return [this, at = askedAt_] {
            setFor = at;
            rowsWhenSet = items.size();
            pageWhenSet = page();
        };
    }

private:
    QString askedAt_;
};

QList<qint64> ids(const CustomersList& list)
{
    QList<qint64> out;
    for (const Json& r : list.items)
        out << JsonRead::intv(r, "c_id");
    return out;
}

} // namespace

class TstPagedHooks : public QObject {
    Q_OBJECT

    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;
    std::unique_ptr<CustomersList> list_;

    void start()
    {
        list_ = std::make_unique<CustomersList>();
        list_->moment = QStringLiteral("first");
        list_->init();
        QTRY_VERIFY_WITH_TIMEOUT(!list_->loading.get(), 3000);
        QCOMPARE(list_->items.size(), 5);
    }

private Q_SLOTS:
    void init()
    {
        store_ = std::make_unique<TempStore>();
        bo_.reset();
        bo_.connectClient();
    }
    void cleanup()
    {
        if (list_)
            list_->close();
        list_.reset();
        QVERIFY(bo_.settle());
        store_.reset();
    }

    void anAnswerThatCannotBeReadChangesNothing_data()
    {
        QTest::addColumn<bool>("firstPage");
        QTest::newRow("first page") << true;
        QTest::newRow("next page") << false;
    }
    void anAnswerThatCannotBeReadChangesNothing()
    {
        QFETCH(bool, firstPage);
        start();
        const QList<qint64> shown = ids(*list_);
        const int total = list_->total.get();
        const int pages = list_->pages();
        QVERIFY(pages > 2);
        bo_.server().answerJson(QStringLiteral("customers_list"), 200,
                                Json{{"success", true},
                                     {"data", Json::array({Json{{"c_id", 1}}, Json{{"c_id", 2}}})},
                                     {"pagination", {{"page", firstPage ? 1 : 2}, {"pages", 2}, {"total", 2}}},
                                     {"extra", {{"bad", true}}}},
                                1);
        QVERIFY(runTask(firstPage ? list_->load() : list_->loadMore()).value);
        QCOMPARE(ids(*list_), shown);
        QCOMPARE(list_->total.get(), total);
        QCOMPARE(list_->page(), 1);
        QCOMPARE(list_->pages(), pages);
        QCOMPARE(list_->setFor, QStringLiteral("first"));
        // A first page that fails shows its failure; a next page stays silent.
        QCOMPARE(list_->error.get().has_value(), firstPage);
        QCOMPARE(list_->reads, (QList<bool>{true, firstPage}));
    }

    void theReadIsSetAfterThePagingAndBeforeTheRows()
    {
        start();
        QCOMPARE(list_->rowsWhenSet, 0);
        QCOMPARE(list_->pageWhenSet, 1);
        QVERIFY(runTask(list_->loadMore()).value);
        QCOMPARE(list_->items.size(), 10);
        QCOMPARE(list_->rowsWhenSet, 5);
        QCOMPARE(list_->pageWhenSet, 2);
        QCOMPARE(list_->reads, (QList<bool>{true, false}));
    }

    void onlyTheNewestLoadsMomentApplies()
    {
        start();
        QCOMPARE(list_->starts, 1);
        bo_.server().holdForLater(QStringLiteral("customers_list"), 1);
        list_->moment = QStringLiteral("overtaken");
        list_->load(); // its answer comes back last
        list_->moment = QStringLiteral("newest");
        list_->load();
        QTRY_COMPARE_WITH_TIMEOUT(bo_.server().heldCount(), 0, 3000);
        QVERIFY(bo_.settle());
        QCOMPARE(list_->starts, 3);
        QCOMPARE(list_->setFor, QStringLiteral("newest"));
        // The overtaken answer was never read.
        QCOMPARE(list_->reads, (QList<bool>{true, true}));

        // A next page is no new load: it starts nothing.
        list_->moment = QStringLiteral("later");
        QVERIFY(runTask(list_->loadMore()).value);
        QCOMPARE(list_->starts, 3);
        QCOMPARE(list_->setFor, QStringLiteral("newest"));
    }
};

QTEST_GUILESS_MAIN(TstPagedHooks)
#include "tst_paged_hooks.moc"
