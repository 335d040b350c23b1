// The trading controllers against the test back office and its demo devices: the list's query
// with and without a search and its tabs, the detail's overtaken loads, the sale's body and what
// follows it, deleting by role, the back office's own refusals, and the device record read from
// answers of any shape.
#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/state/notices.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/trading/detail/trading_detail_controller.h"
#include "features/trading/list/trading_controller.h"
#include "features/trading/model/trading_device_record.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

namespace {

// The names serve both as paths for ApiClient and as keys into the back office's request log and
// its overrides, so a changed endpoint has to change here or the counts below stay at zero.
const QString kList = QStringLiteral("inventory_list");
const QString kDetail = QStringLiteral("inventory_detail");
const QString kSell = QStringLiteral("inventory_sell");
const QString kDelete = QStringLiteral("inventory_delete");

// The ids keep the order of the rows, so a comparison with an expected list checks the sorting as
// well as which devices came.
QList<qint64> idsOf(const ObsList<Json>& rows)
{
    QList<qint64> out;
    for (const Json& r : rows)
        out << JsonRead::intv(r, "i_id");
    return out;
}

} // namespace

// Tests drive the controllers without any page and judge them by two records: the requests the
// back office logged and the notices that were shown. The list controller lives in Scoped and is
// shared by whoever asks for it there, while the detail controllers sit on the stack and are
// started and closed by hand.
class TstTradingLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Bound to a part of f_, so f_ has to stay declared before it: members are initialised in the
    // order of their declaration.
    BackofficeFixture& bo_ = f_.bo();
    RecordingNotices notices_;

    // The factory hands the controller to Scoped, so the pointer is borrowed and ends with
    // cleanup(). Null means that the first load did not settle in time, which is why callers
    // verify it before use.
    TradingController* list()
    {
        auto* c = Scoped::put<TradingController>([] { return std::make_unique<TradingController>(); });
        return idle(c) ? c : nullptr;
    }
    // The loading flag is awaited first and the back office second. It can be true before a
    // delayed request has even left, so after a search the tests wait for the request count to
    // rise and only then call this.
    bool idle(TradingController* c)
    {
        return QTest::qWaitFor([c] { return !c->loading.get(); }, 5000) && bo_.settle();
    }
    Json lastQuery(const QString& endpoint) const { return bo_.log().last(endpoint).query; }

private Q_SLOTS:
    void initTestCase()
    {
        // The notices are compared with their English texts, so the tables and the language must
        // be in place before the first test.
        Translation::instance().setTables(TextTables::bundled());
        Translation::instance().setLanguage(QStringLiteral("en"));
    }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Cleared after signing in, so that whatever the sign-in requested or showed does not
        // enter a test's counts.
        bo_.log().clear();
        notices_.shown.clear();
    }
    void cleanup()
    {
        // Open requests finish before the controllers are dropped and the fixture goes down; in
        // another order a late answer could reach an object that is gone.
        QVERIFY(bo_.settleWithTick());
        Scoped::clear();
        f_.tearDown();
    }

    // Without a search the tab's status goes and only its devices come; a search goes without
    // it and finds sold and available devices alike; clearing it brings the tab back.
    void theListAsksByStatusOrBySearch()
    {
        TradingController* c = list();
        QVERIFY(c);
        Json q = lastQuery(kList);
        QCOMPARE(JsonRead::str(q, "status"), QStringLiteral("available"));
        QCOMPARE(JsonRead::intv(q, "limit"), 25);
        QVERIFY(!q.contains("search"));
        // Newest id first. Device 7006 is missing here and from the sold tab's list further down,
        // so neither tab holds it.
        QCOMPARE(idsOf(c->items), (QList<qint64>{7008, 7007, 7005}));

        // Counts are taken relative to this baseline: the two searches and the clearing should
        // bring it to +1, +2 and +3.
        const qsizetype before = bo_.log().count(kList);
        c->onSearchChanged(QStringLiteral("iph"));
        QTRY_COMPARE(bo_.log().count(kList), before + 1);
        QVERIFY(idle(c));
        q = lastQuery(kList);
        QCOMPARE(JsonRead::str(q, "search"), QStringLiteral("iph"));
        QVERIFY(!q.contains("status"));
        // Both matches are sold devices. Had "available" still gone along with the search, the
        // result would have been empty, since neither id is in the first list.
        QCOMPARE(idsOf(c->items), (QList<qint64>{7004, 7001}));

        // A seller's name is searched too.
        c->onSearchChanged(QStringLiteral("kerem"));
        QTRY_COMPARE(bo_.log().count(kList), before + 2);
        QVERIFY(idle(c));
        QCOMPARE(idsOf(c->items), (QList<qint64>{7007}));

        c->clearSearch();
        QTRY_COMPARE(bo_.log().count(kList), before + 3);
        QVERIFY(idle(c));
        QCOMPARE(JsonRead::str(lastQuery(kList), "status"), QStringLiteral("available"));
    }

    // The tab in force sends nothing; the other one loads page 1 of its devices.
    void aTabLoadsOnlyWhenItChanges()
    {
        TradingController* c = list();
        QVERIFY(c);
        const qsizetype before = bo_.log().count(kList);
        c->setStatus(QStringLiteral("available"));
        // Settling gives a request that should not exist the time to show up; comparing the count
        // at once would prove nothing.
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kList), before);
        c->setStatus(QStringLiteral("sold"));
        // Unlike a search, a tab change is followed by idle() without waiting for the count, so
        // setStatus() has to start its load before it returns.
        QVERIFY(idle(c));
        QCOMPARE(bo_.log().count(kList), before + 1);
        QCOMPARE(JsonRead::str(lastQuery(kList), "status"), QStringLiteral("sold"));
        QCOMPARE(JsonRead::intv(lastQuery(kList), "page"), 1);
        QCOMPARE(idsOf(c->items), (QList<qint64>{7004, 7003, 7002, 7001}));
    }

    // Two loads answered in reverse order: the device of the newer one stays, and a later
    // failure keeps it with its error.
    void theNewerLoadWins()
    {
        // The override counts for one request, the one init() sends. That request must have
        // arrived before load() is called, or the second one could take the stale answer and the
        // order under test would be lost.
        ReplyOverride older;
        older.response =
            HttpResponse::json(200, Json{{"success", true}, {"item", {{"i_id", 7005}, {"i_name", "Stale name"}}}});
        older.holdForLater = true;
        older.times = 1;
        bo_.server().addOverride(kDetail, older);
        TradingDetailController c(7005);
        c.init();
        QVERIFY(bo_.waitForRequests(1));
        detached(c.load());
        QTRY_VERIFY(c.item.get().has_value());
        // The name is checked after settling, because an older answer that arrives late and
        // overwrites the newer item would go unnoticed if the test looked as soon as an item was
        // there.
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kDetail), 2);
        QCOMPARE(JsonRead::str(*c.item.get(), "i_name"), QStringLiteral("Huawei P30"));
        QCOMPARE(JsonRead::intv(lastQuery(kDetail), "id"), 7005);
        // The stale answer has no "specs", so their presence shows that the whole item comes from
        // the newer load.
        QVERIFY(c.item.get()->contains("specs"));

        bo_.server().answerJson(kDetail, 500, Json{{"success", false}, {"error", "server_error"}}, 1);
        runTask(c.load());
        QVERIFY(c.error.get().has_value());
        QCOMPARE(JsonRead::str(*c.item.get(), "i_name"), QStringLiteral("Huawei P30"));
        c.close();
    }

    // The sale: the record's id as it came, the price as a number, the buyer trimmed; then the
    // toast, the device again and the account's list again; a second sale is refused.
    void aSaleSendsItsBodyAndReloads()
    {
        // The list is opened just to have something that the sale can reload. The log is cleared
        // once both controllers have loaded, so the sale is the first entry in it.
        TradingController* l = list();
        QVERIFY(l);
        TradingDetailController c(7005);
        c.init();
        QTRY_VERIFY(c.item.get().has_value());
        QVERIFY(bo_.settle());
        bo_.log().clear();
        const auto sold = runTask(c.sell(350, QStringLiteral("  walk-in  "), QString()));
        QVERIFY(sold.value && *sold.value);
        // The whole body is compared, so an additional key would fail too. The empty phone is sent
        // as "" and not left out, and a price sent as text would not equal the number 350.
        QCOMPARE(bo_.log().last(kSell).body,
                 (Json{{"id", 7005}, {"sell_price", 350}, {"client", "walk-in"}, {"phone", ""}}));
        QCOMPARE(notices_.shown.last().kind, Notices::Kind::Success);
        QCOMPARE(notices_.shown.last().text, QStringLiteral("Sale saved"));
        // Three requests are expected: the sale, the detail and the list. The two reloads may
        // leave in either order, so the check below looks for both in positions 1 and 2 without
        // fixing which comes first.
        QVERIFY(bo_.waitForRequests(3));
        QVERIFY(bo_.settle());
        QStringList order;
        for (const HttpRequest& r : bo_.log().all())
            order << r.endpoint;
        QCOMPARE(order.first(), kSell);
        QVERIFY(order.mid(1, 2).contains(kDetail));
        QVERIFY(order.mid(1, 2).contains(kList));
        QTRY_COMPARE(JsonRead::str(*c.item.get(), "i_status"), QStringLiteral("sold"));
        QCOMPARE(JsonRead::str(*c.item.get(), "i_sell_client"), QStringLiteral("walk-in"));

        // A refusal comes back as a value of false, not as a missing value. The count of 2 shows
        // that the controller did send the second sale and that the back office turned it down.
        const auto again = runTask(c.sell(400, QString(), QString()));
        QVERIFY(again.value && !*again.value);
        QCOMPARE(notices_.shown.last().kind, Notices::Kind::Error);
        QCOMPARE(bo_.log().count(kSell), 2);
        c.close();
    }

    // Deleting: an admin's device goes and the list reloads; the back office refuses a cashier.
    void deletingIsForAdmins_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("removed");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("cashier") << "cashier" << false;
    }
    void deletingIsForAdmins()
    {
        QFETCH(QString, role);
        QFETCH(bool, removed);
        // The cashier gets "trading" before signing in, so the device can be opened and the
        // refusal further down concerns the deletion itself, not access to the feature.
        bo_.shop().data()["roles"]["cashier"]["trading"] = true;
        QVERIFY(f_.signIn(role));
        TradingController* l = list();
        QVERIFY(l);
        TradingDetailController c(7007);
        c.init();
        QTRY_VERIFY(c.item.get().has_value());
        QVERIFY(bo_.settle());
        const qsizetype lists = bo_.log().count(kList);
        // Both rows yield a value and send exactly one request; they differ in the value, in the
        // kind of notice and in whether the list is loaded again.
        const auto done = runTask(c.remove());
        QVERIFY(done.value);
        QCOMPARE(*done.value, removed);
        QCOMPARE(bo_.log().count(kDelete), 1);
        QCOMPARE(JsonRead::intv(bo_.log().last(kDelete).body, "id"), 7007);
        QCOMPARE(notices_.shown.last().kind, removed ? Notices::Kind::Success : Notices::Kind::Error);
        if (removed) {
            QCOMPARE(notices_.shown.last().text, QStringLiteral("Device deleted"));
            QTRY_COMPARE(bo_.log().count(kList), lists + 1);
            QVERIFY(idle(l));
            QVERIFY(!idsOf(l->items).contains(7007));
        }
        c.close();
    }

    // The back office: each endpoint refused without "trading"; an add gives a new id that the
    // list then holds; an add without a name is refused.
    void theBackOfficeKeepsItsRules()
    {
        QVERIFY(f_.signIn(QStringLiteral("technician")));
        const auto refused = runTask(ApiClient::I().get(kList, Json{{"status", "available"}}));
        QVERIFY(refused.error);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Blank values of two kinds go in: an empty price, which reads back as 0, and a spec field
        // of one space, which is dropped. Of the two fields only "field_7" remains, shown under
        // its label "Storage".
        const auto added = runTask(ApiClient::I().post(QStringLiteral("inventory_add"), Json{{"name", "Pixel 8"},
                                                                                             {"buy_price", 9000},
                                                                                             {"sell_price", ""},
                                                                                             {"spec_category", 3},
                                                                                             {"field_7", "128 GB"},
                                                                                             {"field_8", " "},
                                                                                             {"client", "Ali"},
                                                                                             {"phone", ""}}));
        QVERIFY(added.value);
        const qint64 id = JsonRead::intv(*added.value, "i_id");
        // 7008 is the highest id in the lists expected above, so anything beyond it is newly
        // given.
        QVERIFY(id > 7008);
        const auto shown = runTask(ApiClient::I().get(kDetail, Json{{"id", id}}));
        QVERIFY(shown.value);
        const Json item = JsonRead::mapv(*shown.value, "item");
        QCOMPARE(JsonRead::str(item, "i_name"), QStringLiteral("Pixel 8"));
        QCOMPARE(JsonRead::dbl(item, "i_sell_price"), 0.0);
        QCOMPARE(item["specs"].size(), std::size_t(1));
        QCOMPARE(JsonRead::str(item["specs"]["Storage"], "value"), QStringLiteral("128 GB"));
        const auto nameless = runTask(ApiClient::I().post(QStringLiteral("inventory_add"), Json{{"name", " "}}));
        QVERIFY(nameless.error);
    }

    // The record from answers of any shape: numbers as text, a plain spec value, currencies
    // that differ (no profit), a missing map.
    void theRecordReadsWhatComes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("sell");
        QTest::addColumn<bool>("hasProfit");
        QTest::addColumn<double>("profit");
        QTest::addColumn<QString>("sellCurrency");
        // 500 - 300.5 - 20 = 179.5. The record names no currency, so the one passed to from()
        // stands in for both sides and a profit can be worked out.
        QTest::newRow("texts for numbers")
            << R"({"i_id": "12", "i_sell_price": "500", "i_buy_price": "300.5", "i_repair_cost": 20})" << 500.0 << true
            << 179.5 << "TRY";
        QTest::newRow("bought in TRY, priced in USD")
            << R"({"i_id": 1, "i_sell_price": 600, "i_buy_price": 15000, "i_sell_currency": "USD"})" << 600.0 << false
            << 0.0 << "USD";
        QTest::newRow("not an object") << R"([1, 2])" << 0.0 << false << 0.0 << "TRY";
        // An object without prices still has a profit, 0 - 0 - 0 = 0, whereas the array in the row
        // before has none at all.
        QTest::newRow("nothing priced") << R"({"i_id": 3})" << 0.0 << true << 0.0 << "TRY";
    }
    void theRecordReadsWhatComes()
    {
        QFETCH(QString, json);
        QFETCH(double, sell);
        QFETCH(bool, hasProfit);
        QFETCH(double, profit);
        QFETCH(QString, sellCurrency);
        const TradingDeviceRecord r = TradingDeviceRecord::from(Json::parse(json.toStdString()), QStringLiteral("TRY"));
        QCOMPARE(r.sellPrice, sell);
        QCOMPARE(r.profit.has_value(), hasProfit);
        // The profit is read only when there is one, as dereferencing an empty optional is
        // undefined; the 0.0 in the rows without a profit is never compared.
        if (hasProfit)
            QCOMPARE(*r.profit, profit);
        QCOMPARE(r.sellCurrency, sellCurrency);
    }
    void specsKeepTheirOrderAndPlainValues()
    {
        // The keys are deliberately out of alphabetical order, so sorting them anywhere on the way
        // would fail. The number 128 becomes text, a plain string becomes a value without an icon,
        // and the empty object is kept as a spec with an empty value.
        const Json record = Json::parse(
            R"({"specs": {"Storage": {"value": 128, "icon": "ph-hard-drives"}, "Colour": "Blue", "Box": {}}})");
        const TradingDeviceRecord r = TradingDeviceRecord::from(record, QStringLiteral("TRY"));
        QCOMPARE(r.specs,
                 (QList<TradingSpec>{{"Storage", "128", "ph-hard-drives"}, {"Colour", "Blue", ""}, {"Box", "", ""}}));
    }
};

// No widget is created here, so a core application with its event loop is enough for the waits.
QTEST_GUILESS_MAIN(TstTradingLogic)
#include "tst_trading_logic.moc"
