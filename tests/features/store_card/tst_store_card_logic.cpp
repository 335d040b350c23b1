// The store card without a window: the product metadata of the account, asked once however many
// forms wait for it, asked again after a failed load or for another account; the spec values read
// from a stored product and the body they add to a saved one; the profit of a device.
#include "core/data/scoped.h"
#include "features/store_card/model/item_profit.h"
#include "features/store_card/model/products_meta.h"
#include "features/store_card/model/specs_value.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

namespace {

// Covers three models that need no window. The metadata tests start loads against the back office
// and count requests per endpoint, with the log cleared after the sign in. The spec and profit
// tests send no requests of their own: their rows hold JSON text, which this helper and the next
// turn into values, and the expected body is compared as parsed JSON.
Json parse(const char* text)
{
    return Json::parse(text);
}

// Takes a JSON array apart into its elements; the text has to be an array for the result to be a
// list of records.
QList<Json> listOf(const char* text)
{
    QList<Json> out;
    for (const Json& j : Json::parse(text))
        out << j;
    return out;
}

} // namespace

class TstStoreCardLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();

    qsizetype asked(const char* endpoint) const { return bo_.log().count(QString::fromLatin1(endpoint)); }

private Q_SLOTS:
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        bo_.server().log().clear();
    }
    void cleanup()
    {
        // Comes before tearDown(), while the back office it waits for still exists.
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    void formsShareOneLoad()
    {
        ProductsMeta* meta = ProductsMeta::I();
        // Two forms open while the metadata loads.
        auto first = meta->load();
        // Started before the first is waited for, so the two overlap; one request per endpoint
        // shows that the second joined the first.
        auto second = meta->load();
        QVERIFY(runTask(std::move(first)).finished);
        QVERIFY(runTask(std::move(second)).finished);
        QCOMPARE(asked("lookup_spec_categories"), 1);
        QCOMPARE(asked("products_meta"), 1);
        QVERIFY(meta->loaded());
        QCOMPARE(meta->specs().size(), 2);
        QCOMPARE(meta->sections().size(), 2);
        // A later form asks nothing.
        QVERIFY(runTask(meta->load()).finished);
        // Still one of each, 1 + 1, so the finished load was reused.
        QCOMPARE(asked("lookup_spec_categories") + asked("products_meta"), 2);
        // Another account has its own metadata.
        Scoped::clear();
        // Fetched through I() again, as the earlier pointer belongs to the scope just cleared.
        QVERIFY(runTask(ProductsMeta::I()->load()).finished);
        QCOMPARE(asked("lookup_spec_categories"), 2);
        QCOMPARE(asked("products_meta"), 2);
    }

    void aFailedLoadIsAskedAgain_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("categories") << "lookup_spec_categories";
        QTest::newRow("sections") << "products_meta";
    }
    void aFailedLoadIsAskedAgain()
    {
        QFETCH(QString, failing);
        // The final 1 limits the failure to one request, so the second load below gets the normal
        // answer.
        bo_.server().answerJson(failing, 500, Json::object(), 1);
        ProductsMeta* meta = ProductsMeta::I();
        // A failed request still lets load() finish; the failure shows only in loaded().
        QVERIFY(runTask(meta->load()).finished);
        QVERIFY(!meta->loaded());
        // The request that answered is kept.
        QCOMPARE(meta->specs().isEmpty(), failing == QLatin1String("lookup_spec_categories"));
        QVERIFY(runTask(meta->load()).finished);
        QVERIFY(meta->loaded());
        // The retry asks both endpoints, including the one that had answered, so each count is 2
        // whichever failed.
        QCOMPARE(asked("lookup_spec_categories"), 2);
        QCOMPARE(asked("products_meta"), 2);
        QCOMPARE(meta->specs().size(), 2);
        QCOMPARE(meta->sections().size(), 2);
    }

    void specsFromAStoredProduct_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("body");
        // Stored specs carry labels, not field ids. "Storage" finds field 7, "Weight" has no field
        // in the category and is dropped, and the null colour adds nothing.
        QTest::newRow("matched by label") << 3 << QByteArray(R"([{"label": "Storage", "value": "128 GB"},
                                                                 {"label": "Weight", "value": "1 kg"},
                                                                 {"label": "Colour", "value": null}])")
                                          << QByteArray(R"({"spec_category": 3, "field_7": "128 GB"})");
        // The first entry wins over the later "128 GB", and the number 64 is sent as the text
        // "64".
        QTest::newRow("first of a label") << 3 << QByteArray(R"([{"label": "Storage", "value": 64},
                                                                 {"label": "Storage", "value": "128 GB"}])")
                                          << QByteArray(R"({"spec_category": 3, "field_7": "64"})");
        // With no such category there are no fields to match labels against, so the value is lost
        // but the id 99 survives.
        QTest::newRow("an unknown category keeps its id")
            << 99 << QByteArray(R"([{"label": "Storage", "value": "x"}])") << QByteArray(R"({"spec_category": 99})");
        QTest::newRow("none") << 0 << QByteArray("[]") << QByteArray(R"({"spec_category": 0})");
    }
    void specsFromAStoredProduct()
    {
        QFETCH(int, category);
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, body);
        // The category's id is text here, "3", and still has to match the number 3 given by the
        // rows.
        const QList<Json> categories = listOf(R"([{"cat_id": "3", "fields": [
            {"field_id": 7, "field_label": "Storage"}, {"field_id": "8", "field_label": "Colour"}]}])");
        // A row's 0 means no category and is passed as an empty optional; toBody() then writes it
        // as 0 again.
        const SpecsValue v = SpecsValue::from(category > 0 ? std::optional<qint64>(category) : std::nullopt,
                                              listOf(stored.constData()), categories);
        QCOMPARE(v.toBody(), parse(body.constData()));
    }

    void theBodyKeepsWhatWasTyped_data()
    {
        // Each step is a category, a field id and the typed text, applied in order to one value.
        QTest::addColumn<QByteArray>("steps");
        QTest::addColumn<QByteArray>("body");
        // Blanks around a value are trimmed, and field 9, nothing but blanks, is left out of the
        // body.
        QTest::newRow("blank values left out") << QByteArray(R"([[3, 7, " 128 GB "], [3, 9, "  "]])")
                                               << QByteArray(R"({"spec_category": 3, "field_7": "128 GB"})");
        // Values are kept by field id and not by category, so field 7 is still sent after the
        // category has changed from 3 to 4.
        QTest::newRow("another category keeps the first's")
            << QByteArray(R"([[3, 7, "128 GB"], [4, 12, "6.1"]])")
            << QByteArray(R"({"spec_category": 4, "field_7": "128 GB", "field_12": "6.1"})");
    }
    void theBodyKeepsWhatWasTyped()
    {
        QFETCH(QByteArray, steps);
        QFETCH(QByteArray, body);
        SpecsValue v;
        for (const Json& step : Json::parse(steps.constData())) {
            v.specCategory = step[0].get<qint64>();
            v.values[step[1].get<qint64>()] = QString::fromStdString(step[2].get<std::string>());
        }
        QCOMPARE(v.toBody(), parse(body.constData()));
    }

    void profit_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("store");
        QTest::addColumn<bool>("some");
        QTest::addColumn<double>("profit");
        // 900 - 600 - 50 = 250. The buy price counts although it is stored as text.
        QTest::newRow("one currency") << QByteArray(
            R"({"i_sell_price": 900, "i_buy_price": "600", "i_repair_cost": 50})")
                                      << "TRY" << true << 250.0;
        // A missing sell price counts as 0: 0 - 600 - 50 = -650, a loss and not an empty result.
        QTest::newRow("no sell price") << QByteArray(R"({"i_buy_price": 600, "i_repair_cost": 50})") << "TRY" << true
                                       << -650.0;
        QTest::newRow("store currency named")
            << QByteArray(R"({"i_sell_price": 10, "i_buy_currency": "TRY"})") << "TRY" << true << 10.0;
        // Amounts in two currencies are not subtracted, so there is no profit; the 0.0 only fills
        // the column and is not compared.
        QTest::newRow("USD over TRY") << QByteArray(R"({"i_sell_price": 100, "i_buy_price": 900,
                                                        "i_sell_currency": "USD", "i_buy_currency": "TRY"})")
                                      << "TRY" << false << 0.0;
        // The buy currency is not named and so counts as the store's TRY, which differs from USD
        // even though no buy price is given.
        QTest::newRow("sell in USD, buy in the store's")
            << QByteArray(R"({"i_sell_price": 100, "i_sell_currency": "USD"})") << "TRY" << false << 0.0;
    }
    void profit()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, store);
        QFETCH(bool, some);
        QFETCH(double, profit);
        const std::optional<double> p = itemProfit(parse(record.constData()), store);
        QCOMPARE(p.has_value(), some);
        if (some)
            QCOMPARE(*p, profit);
    }
};

QTEST_MAIN(TstStoreCardLogic)
#include "tst_store_card_logic.moc"
