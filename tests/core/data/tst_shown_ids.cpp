// The paged list keeps the ids of its shown rows as pages arrive: the next page is told apart
// from the rows shown at that moment, also after the rows were changed by hand or reloaded.
#include "core/api/api_client.h"
#include "core/data/paged_controller.h"
#include "core/utils/json_read.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QTest>

namespace {

class CustomersList : public PagedController {
protected:
    QString endpoint() const override { return QStringLiteral("customers_list"); }
    QString idKey() const override { return QStringLiteral("c_id"); }
    int limit() const override { return 5; }
    Json query() const override { return Json{{"sort", "recent"}}; }
};

QList<int> idsOf(const QList<Json>& rows)
{
    QList<int> out;
    for (const Json& r : rows)
        out << int(JsonRead::intv(r, "c_id"));
    return out;
}

} // namespace

class TstShownIds : public QObject {
    Q_OBJECT

    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;

    QList<int> directPage(int page)
    {
        const auto out = runTask(ApiClient::I().get(QStringLiteral("customers_list"),
                                                    Json{{"page", page}, {"limit", 5}, {"sort", "recent"}}));
        return out.value ? idsOf(JsonRead::listv(*out.value, "data")) : QList<int>{};
    }

    void addCustomer(int id)
    {
        Json added = bo_.shop().data()["customers"][0];
        added["c_id"] = id;
        added["s_code"] = 1001; // the signed-in shop
        bo_.shop().data()["customers"].push_back(added);
    }

private Q_SLOTS:
    void init()
    {
        store_ = std::make_unique<TempStore>();
        bo_.reset();
        bo_.connectClient();
    }
    void cleanup() { store_.reset(); }

    void theNextPageIsToldApartFromTheRowsShownNow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("none") << "none";
        QTest::newRow("last row removed by hand") << "remove";
        QTest::newRow("last row replaced by another") << "replace";
        QTest::newRow("rows emptied by hand") << "empty";
        QTest::newRow("first page loaded again") << "reload";
        QTest::newRow("two pages, then the last row removed") << "more-then-remove";
    }
    void theNextPageIsToldApartFromTheRowsShownNow()
    {
        QFETCH(QString, change);
        CustomersList list;
        list.init();
        QTRY_VERIFY_WITH_TIMEOUT(!list.loading.get(), 3000);
        QCOMPARE(list.items.size(), 5);

        // A customer added on the service shifts every page by one row: the next page starts
        // with the row last shown.
        addCustomer(99999);

        if (change == QLatin1String("remove")) {
            list.items.removeAt(4);
        } else if (change == QLatin1String("replace")) {
            Json other = list.items.at(4);
            other["c_id"] = 424242;
            list.items.replace(4, other);
        } else if (change == QLatin1String("empty")) {
            list.items.clear();
        } else if (change == QLatin1String("reload")) {
            QVERIFY(runTask(list.load()).value);
            QCOMPARE(idsOf(list.items.items()), directPage(1));
        } else if (change == QLatin1String("more-then-remove")) {
            QVERIFY(runTask(list.loadMore()).value);
            list.items.removeAt(list.items.size() - 1);
        }
        addCustomer(99998); // and once more: the next page repeats the last two rows
        const QList<int> shown = idsOf(list.items.items());
        const int next = list.page() + 1;
        QList<int> expected = shown;
        for (int id : directPage(next)) {
            if (!shown.contains(id))
                expected << id;
        }
        QVERIFY(runTask(list.loadMore()).value);
        QCOMPARE(idsOf(list.items.items()), expected);
        QCOMPARE(list.page(), next);
        list.close();
    }
};

QTEST_GUILESS_MAIN(TstShownIds)
#include "tst_shown_ids.moc"
