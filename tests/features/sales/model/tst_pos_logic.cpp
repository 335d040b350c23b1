// The counter's controller without a window, against the test back office over real HTTP: money
// rounded to cents, the sale's body and its refusals, the request id across attempts, stock and
// devices booked from the lines sent, the below-zero notice, the code lookup in its order, and
// overtaken catalogue loads.
#include "core/session/session_service.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/sales/model/pos_controller.h"
#include "features/scan/scan.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_navigation.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QRegularExpression>
#include <QtTest/QtTest>

namespace {

// The tests delay, fail and count requests by these endpoint names. The products endpoint serves
// both the catalogue load and the lookup of a single code, so a test that counts lookups clears
// the log after the load.
const QString kCreate = QStringLiteral("sales_create");
const QString kProducts = QStringLiteral("sales_products");

// One stock row as the back office stores it. The defaults leave both codes empty and name the
// part after its id, "Part 1" for id 1, which is the name the warnings then carry.
Json part(int id, int quantity, double price, const char* barcode = "", const char* sku = "",
          const char* name = nullptr, const char* category = "Screens")
{
    return {{"part_id", id},
            {"s_code", 1001},
            {"part_name", name ? std::string(name) : QStringLiteral("Part %1").arg(id).toStdString()},
            {"part_category", category},
            {"part_barcode", barcode},
            {"part_sku", sku},
            {"quantity", quantity},
            {"unit_cost", 1},
            {"unit_price", price},
            {"low_stock_threshold", 2}};
}

// One device in stock. The back office calls its id i_id; in the controller's own list the same
// number is read as device_id. The imei field may hold any serial text.
Json device(int id, const char* imei, double price)
{
    return {{"i_id", id},     {"s_code", 1001},      {"code", "TD"}, {"brand", "Huawei"},
            {"model", "P30"}, {"storage", "128 GB"}, {"imei", imei}, {"status", "available"},
            {"buy_price", 1}, {"sell_price", price}};
}

// Gives the keys in the order in which the object holds them, so comparing the result checks the
// order of a sent body as well as its names.
QStringList keysOf(const Json& map)
{
    QStringList out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out << QString::fromStdString(it.key());
    return out;
}

} // namespace

// The tests call the controller directly and then look at three places: its own lists and cart,
// the requests in the server's log, and the shop's stored data. Notices, navigation and dialogs
// are replaced by recorders and hooks.
class TstPosLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();

    // Replaces both lists, so an index such as c->parts[0] is known. It has to run before
    // counter(), because the first load reads what is stored at that time.
    void seed(const QList<Json>& parts, const QList<Json>& devices = {})
    {
        Json list = Json::array();
        for (const Json& p : parts)
            list.push_back(p);
        bo_.shop().data()["spare_parts"] = list;
        Json items = Json::array();
        for (const Json& d : devices)
            items.push_back(d);
        bo_.shop().data()["trading"] = items;
    }
    // The account's counter with its first load answered.
    PosController* counter()
    {
        // The first load may still be running at this point, so callers get the controller only
        // when the lists are filled or the load has been refused; nullptr means it did not end in
        // five seconds.
        PosController* c = PosController::put();
        if (!QTest::qWaitFor([c] { return !c->loading.get(); }, 5000) || !bo_.settle())
            return nullptr;
        return c;
    }
    // The requests to one endpoint in the order of the log, so last() is the newest. A test that
    // expects none checks for an empty list.
    QList<HttpRequest> sent(const QString& endpoint) const
    {
        QList<HttpRequest> out;
        for (const HttpRequest& r : bo_.log().all())
            if (r.endpoint == endpoint)
                out << r;
        return out;
    }
    // Finds a part by id, since its place in the list may change. The pointer leads into the list
    // and is good only until the list changes; nullptr when the id is not there.
    const Json* partIn(const ObsList<Json>& list, int id) const
    {
        for (const Json& p : list)
            if (JsonRead::intv(p, "part_id") == id)
                return &p;
        return nullptr;
    }
    // Reads the stock in the shop's data, not the controller's copy, so a test can check that both
    // were booked alike. A missing part gives -999, far from the stock figures used here, which
    // may rightly be negative.
    int storedQuantity(int id)
    {
        for (const Json& p : bo_.shop().data()["spare_parts"])
            if (DemoShop::intOf(p, "part_id") == id)
                return DemoShop::intOf(p, "quantity");
        return -999;
    }
    // The number of sales the shop holds; a request sent again must not raise it.
    int salesStored() { return int(DemoShop::listOf(bo_.shop().data(), "sales").size()); }

private Q_SLOTS:
    // Loads the text tables, so that notices can be compared with real texts through tx().
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        // Drops the sign-in's requests, so the log starts with the test's own.
        bo_.server().log().clear();
    }
    void cleanup()
    {
        // Answers still on their way are waited for before the session is taken down.
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    void moneyRoundsToCentsAndCapsTheDiscount_data()
    {
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("subtotal");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("sentDiscount");
        // 10 - 3.333 = 6.667, rounded to 6.67. Only the total is rounded; the discount goes out as
        // it was typed.
        QTest::newRow("a third off") << QList<double>{10} << 3.333 << 10.0 << 6.67 << 3.333;
        // 0.125 is exact in binary, so this is a true half cent and shows that halves go up, to
        // 0.13.
        QTest::newRow("half a cent up") << QList<double>{0.125} << 0.0 << 0.13 << 0.13 << 0.0;
        // In binary, three times 0.1 adds up to a little more than 0.3; rounding to cents takes
        // the rest away.
        QTest::newRow("three tenths") << QList<double>{0.1, 0.1, 0.1} << 0.0 << 0.3 << 0.3 << 0.0;
        // A discount of 150 on 100 is cut to 100, both in the total, which stops at 0, and in what
        // is sent.
        QTest::newRow("discount above the subtotal") << QList<double>{100} << 150.0 << 100.0 << 0.0 << 100.0;
    }
    void moneyRoundsToCentsAndCapsTheDiscount()
    {
        QFETCH(QList<double>, prices);
        QFETCH(double, discount);
        QFETCH(double, subtotal);
        QFETCH(double, total);
        QFETCH(double, sentDiscount);
        PosController* c = counter();
        QVERIFY(c);
        QCOMPARE(c->subtotal(), 0.0);
        for (double p : prices)
            c->addFree(QStringLiteral("Service"), p);
        // The free items share one name and still do not merge: three prices give three lines.
        QCOMPARE(c->cart.size(), prices.size());
        c->discount.set(discount);
        QCOMPARE(c->subtotal(), subtotal);
        QCOMPARE(c->total(), total);
        // The method is still cash, so the amount handed in has no effect on what is sent as paid.
        const auto reply = runTask(c->checkout(0));
        // Three steps: the task ended in time, it returned a value, and that value holds a reply;
        // an empty one would be a refusal or a failure.
        QVERIFY(reply.finished && reply.value && *reply.value);
        QCOMPARE(JsonRead::dbl(sent(kCreate).last().body, "discount"), sentDiscount);
        // The service works out the total itself, and it has to agree with the controller's.
        QCOMPARE(JsonRead::dbl(JsonRead::mapv(**reply.value, "sale"), "total"), total);
    }

    void saleBodyFollowsTheMethod_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<double>("typed");
        QTest::addColumn<int>("clientId");
        QTest::addColumn<bool>("sends");
        QTest::addColumn<double>("paid");
        // 500 was received for 120. The body says 120, since the rest is change and not payment.
        QTest::newRow("cash ignores what was received") << "cash" << 500.0 << 0 << true << 120.0;
        QTest::newRow("card pays the total") << "card" << 0.0 << 0 << true << 120.0;
        QTest::newRow("all on the account") << "account" << 0.0 << 1005 << true << 0.0;
        // For an account sale the typed amount counts, but only up to the total: 150 becomes 120.
        QTest::newRow("account overpaid") << "account" << 150.0 << 1005 << true << 120.0;
        // 50 of 120 leaves 70 open with nobody to owe it, so the sale is refused.
        QTest::newRow("account unpaid, nobody") << "account" << 50.0 << 0 << false << 0.0;
        // Without a customer the account method still works when nothing stays open.
        QTest::newRow("account paid, nobody") << "account" << 120.0 << 0 << true << 120.0;
    }
    void saleBodyFollowsTheMethod()
    {
        QFETCH(QString, method);
        QFETCH(double, typed);
        QFETCH(int, clientId);
        QFETCH(bool, sends);
        QFETCH(double, paid);
        seed({part(1, 5, 120)});
        PosController* c = counter();
        QVERIFY(c);
        // Takes the notices shown while it is in scope, so it has to exist before the checkout
        // starts.
        RecordingNotices notices;
        c->add(c->parts[0]);
        c->method.set(method);
        if (clientId)
            c->client.set(Json{{"c_id", clientId}, {"c_name", "Fatma Kaya"}, {"c_phone", ""}});
        const auto reply = runTask(c->checkout(typed));
        QVERIFY(reply.finished);
        // A refusal ends the task normally with an empty optional; it is not a task that fails to
        // finish.
        QCOMPARE(bool(*reply.value), sends);
        QVERIFY(!c->busy.get());
        // The refusal comes before any request: nothing is sent, and one error tells why.
        if (!sends) {
            QVERIFY(sent(kCreate).isEmpty());
            QCOMPARE(notices.shown.size(), 1);
            QCOMPARE(notices.shown.first().kind, Notices::Kind::Error);
            QCOMPARE(notices.shown.first().text, tx(QStringLiteral("pos.need_client")));
            return;
        }
        const Json body = sent(kCreate).last().body;
        // The keys are the same for every method. Without a customer client_id is still sent, as
        // 0, and an empty note is sent too.
        QCOMPARE(keysOf(body), (QStringList{"items", "client_id", "discount", "method", "paid", "note", "request_id"}));
        QCOMPARE(JsonRead::intv(body, "client_id"), clientId);
        QCOMPARE(JsonRead::dbl(body, "paid"), paid);
        QCOMPARE(JsonRead::str(body, "method"), method);
        QCOMPARE(JsonRead::str(body, "note"), QString());
        // The reply comes back as it came; the cart waits for the caller's reset.
        QCOMPARE(JsonRead::dbl(JsonRead::mapv(**reply.value, "sale"), "remaining"), 120.0 - paid);
        QCOMPARE(c->cart.size(), 1);
    }

    void requestIdSurvivesFailuresAndRenewsAfterASale()
    {
        seed({part(1, 5, 10)});
        PosController* c = counter();
        QVERIFY(c);
        // An "a" and then 11 to 16 digits or small letters, so 12 to 17 characters in all.
        const QRegularExpression form(QStringLiteral("^a[0-9a-z]{11,16}$"));
        const QString first = c->requestId();
        QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
        RecordingNotices notices;
        c->add(c->parts[0]);
        // Only one answer is replaced by the failure, so the next attempt reaches the real
        // service.
        bo_.server().answerJson(kCreate, 500, Json{{"ok", false}, {"error", "server_error"}}, 1);
        auto failed = runTask(c->checkout(0));
        QVERIFY(failed.finished && !*failed.value);
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Error);
        QVERIFY(!c->busy.get());
        // The client cannot tell from an error whether the sale was booked. Keeping the id lets
        // the back office recognise the next attempt as the same sale.
        QCOMPARE(c->requestId(), first);
        QCOMPARE(c->cart.size(), 1);
        // A changed cart is still the same sale being tried again.
        c->add(c->parts[0]);
        auto done = runTask(c->checkout(0));
        QVERIFY(done.finished && *done.value);
        // Success alone does not renew the id; that is left to reset().
        QCOMPARE(c->requestId(), first);
        // Sent again before the reset: the back office answers the first sale, books nothing twice.
        auto again = runTask(c->checkout(0));
        QVERIFY(again.finished && *again.value);
        QCOMPARE(salesStored(), 1);
        // The repeated request gets the first sale back, shown by the same reference.
        QCOMPARE(JsonRead::str(JsonRead::mapv(**again.value, "sale"), "ref"),
                 JsonRead::str(JsonRead::mapv(**done.value, "sale"), "ref"));
        // 5 - 2 = 3. Had the repeated request been booked as well, 1 would be left.
        QCOMPARE(storedQuantity(1), 3);
        const QList<HttpRequest> posts = sent(kCreate);
        QCOMPARE(posts.size(), 3);
        for (const HttpRequest& r : posts)
            QCOMPARE(JsonRead::str(r.body, "request_id"), first);

        c->reset();
        QVERIFY(c->cart.isEmpty());
        const QString second = c->requestId();
        QVERIFY(form.match(second).hasMatch());
        QVERIFY(second != first);
        c->add(c->parts[0]);
        // Every choice is moved away from its start value, so the second reset has something to
        // put back: cash, no discount, no customer.
        c->method.set(QStringLiteral("card"));
        c->discount.set(2);
        c->client.set(Json{{"c_id", 1005}});
        c->reset();
        QCOMPARE(c->method.get(), QStringLiteral("cash"));
        QCOMPARE(c->discount.get(), 0.0);
        QVERIFY(!c->client.get());
        // A reset renews the id even when no sale was sent under the old one.
        QVERIFY(c->requestId() != second);
    }

    void belowZeroNoticeOnTheFirstAddBeyondStock_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("warnsAt"); // the add, from 1, that tells; 0 for none
        // Three adds bring what is left to 0 and the fourth takes it to -1; crossing zero is what
        // sets off the notice.
        QTest::newRow("three in stock") << 3 << 4;
        // With 0 in stock the first add already crosses it.
        QTest::newRow("none in stock") << 0 << 1;
        // Starting at -2, no add crosses zero, so nothing is said.
        QTest::newRow("already below zero") << -2 << 0;
    }
    void belowZeroNoticeOnTheFirstAddBeyondStock()
    {
        QFETCH(int, quantity);
        QFETCH(int, warnsAt);
        seed({part(1, quantity, 10, "", "", "Battery")});
        PosController* c = counter();
        QVERIFY(c);
        RecordingNotices notices;
        QList<int> told;
        for (int i = 1; i <= 5; ++i) {
            // A growing count means that this very add spoke. Going on to five adds shows that the
            // notice comes once and is not repeated.
            const qsizetype before = notices.shown.size();
            c->add(c->parts[0]);
            if (notices.shown.size() > before)
                told << i;
        }
        QCOMPARE(told, warnsAt ? QList<int>{warnsAt} : QList<int>{});
        if (warnsAt) {
            QCOMPARE(notices.shown.first().kind, Notices::Kind::Info);
            // The number in the text is the stock as loaded, not what is left after the add.
            QCOMPARE(notices.shown.first().text,
                     tx(QStringLiteral("pos.below_zero"), {{QStringLiteral("name"), QStringLiteral("Battery")},
                                                           {QStringLiteral("n"), QString::number(quantity)}}));
        }
        QCOMPARE(c->cart.size(), 1);
        // All five adds went into the cart, notice or not, and they share one line.
        QCOMPARE(c->qtyOf(1), 5);
        // What is left counts the cart against the stock and may be negative: 3 - 5 = -2.
        QCOMPARE(c->stockLeft(c->parts[0]), quantity - 5);
        c->dec(c->parts[0]);
        QCOMPARE(c->count(), 4);
    }

    // Walks one cart through its rules: how lines merge, what a device allows, which indexes are
    // ignored and when a line disappears.
    void cartLinesKeepTheirInvariants()
    {
        seed({part(1, 5, 10)}, {device(70, "356", 900)});
        PosController* c = counter();
        QVERIFY(c);
        c->add(c->parts[0]);
        c->add(c->parts[0]);
        c->toggleDevice(c->devices[0]);
        c->addFree(QStringLiteral("Cable"), 5);
        c->addFree(QStringLiteral("Cable"), 5);
        QCOMPARE(c->cart.size(), 4);
        // The key is the kind and the id, "p" for a part and "d" for a device. The second add of
        // the part found this line and raised its quantity.
        QCOMPARE(JsonRead::str(c->cart[0], "key"), QStringLiteral("p1"));
        QCOMPARE(JsonRead::str(c->cart[1], "key"), QStringLiteral("d70"));
        // Free items have no id to go by, so two with the same name and price still get different
        // keys and can be changed separately.
        QVERIFY(JsonRead::str(c->cart[2], "key") != JsonRead::str(c->cart[3], "key"));
        QVERIFY(c->inCart(c->devices[0]));
        c->setQty(1, 2); // a device stays at one
        QCOMPARE(JsonRead::intv(c->cart[1], "qty"), 1);
        c->setQty(2, 3);
        QCOMPARE(JsonRead::intv(c->cart[2], "qty"), 3);
        c->setPrice(2, 7.5);
        // Index 9 here and -1 on the next line are outside the cart of four lines; both calls
        // change nothing.
        c->setPrice(9, 1);
        c->setQty(-1, 1);
        // Part 2 x 10, device 900, first cable 3 x 7.5 = 22.5 and second cable 5, together 947.5.
        QCOMPARE(c->subtotal(), 20 + 900 + 22.5 + 5);
        // A quantity of 0 removes the line. It is the last one, so the indexes of the others do
        // not move.
        c->setQty(3, 0);
        // The same call that put the device in takes it out again.
        c->toggleDevice(c->devices[0]);
        QVERIFY(!c->inCart(c->devices[0]));
        c->dec(c->parts[0]);
        c->dec(c->parts[0]);
        QCOMPARE(c->cart.size(), 1);
        // Only the first cable is left, with its quantity of 3: count() adds up pieces, not lines.
        QCOMPARE(c->count(), 3);
        QCOMPARE(JsonRead::str(c->cart[0], "name"), QStringLiteral("Cable"));
    }

    // The stock and the devices are booked from the lines that went out, whatever the cart became
    // while the sale ran.
    void saleBooksTheSentLines()
    {
        // Part 1 has 1 in stock and sells three; part 2 and device 71 are kept for the changes
        // made during the sale.
        seed({part(1, 1, 10), part(2, 9, 4)}, {device(70, "356", 900), device(71, "357", 800)});
        PosController* c = counter();
        QVERIFY(c);
        for (int i = 0; i < 3; ++i)
            c->add(c->parts[0]);
        c->toggleDevice(c->devices[0]);
        c->addFree(QStringLiteral("Case"), 15);
        // The delay leaves time to change the cart between sending the sale and its answer.
        bo_.server().delay(kCreate, 300, 1);
        // The task runs up to its first wait before this call returns, so busy is already set on
        // the next line.
        auto running = c->checkout(0);
        QVERIFY(c->busy.get());
        // Busy: a second sale does not start.
        QVERIFY(!runTask(c->checkout(0)).value->has_value());
        // Three changes during the sale: a new part, a second device and another quantity on the
        // first line. None of them may reach the booking.
        c->add(c->parts[1]);
        c->toggleDevice(c->devices[1]);
        c->setQty(0, 7);
        const auto reply = runTask(std::move(running));
        QVERIFY(reply.finished && *reply.value);
        QVERIFY(!c->busy.get());
        const Json items = sent(kCreate).last().body["items"];
        QCOMPARE(items.size(), std::size_t(3));
        // What a line is shows only in its first key: part_id, device_id, or name for a free item.
        QCOMPARE(keysOf(items[0]), (QStringList{"part_id", "qty", "price"}));
        QCOMPARE(JsonRead::intv(items[0], "qty"), 3);
        QCOMPARE(keysOf(items[1]), (QStringList{"device_id", "qty", "price"}));
        QCOMPARE(keysOf(items[2]), (QStringList{"name", "qty", "price"}));
        // 1 - 3 = -2, by the quantity sent and not by the 7 set afterwards. Part 2 keeps its 9
        // although it is in the cart by now.
        QCOMPARE(JsonRead::intv(*partIn(c->parts, 1), "quantity"), -2);
        QCOMPARE(JsonRead::intv(*partIn(c->parts, 2), "quantity"), 9);
        QCOMPARE(storedQuantity(1), -2);
        // The sold device leaves the list; the one added during the sale was not sent and stays.
        QCOMPARE(c->devices.size(), 1);
        QCOMPARE(JsonRead::intv(c->devices[0], "device_id"), 71);
        // The reply names the parts sold below zero, here by the default name.
        QCOMPARE((**reply.value)["warnings"], Json::array({"Part 1"}));
    }

    void codeLookup_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("typed");  // typed into the box, not read on the scan page
        QTest::addColumn<QString>("key"); // the cart line it gives; empty for none
        QTest::addColumn<int>("asked");   // lookups sent to the service
        // The stored SKU is "abc", so letter case does not count.
        QTest::newRow("SKU in capitals") << "ABC" << true << "p1" << 0;
        // The blanks are cut off and the digits read as 8690, the barcode of part 2, without
        // asking the service.
        QTest::newRow("barcode in Arabic-Indic digits") << QStringLiteral(" ٨٦٩٠ ") << false << "p2" << 0;
        QTest::newRow("device serial") << "SN-9" << false << "d70" << 0;
        // No code matches, but typed text also filters the list, and the one part left is taken.
        QTest::newRow("typed text leaving one part") << "galax" << true << "p3" << 0;
        // A scan does not filter the list, so the same text goes to the service, which does not
        // know it either.
        QTest::newRow("the same text scanned") << "galax" << false << "" << 1;
        QTest::newRow("known to the service only") << "77001" << false << "p9" << 1;
        // Nothing is left after trimming, so there is no lookup and no question.
        QTest::newRow("blanks") << "   " << true << "" << 0;
    }
    void codeLookup()
    {
        QFETCH(QString, code);
        QFETCH(bool, typed);
        QFETCH(QString, key);
        QFETCH(int, asked);
        // Some codes and one serial are left empty on purpose: an empty field must not count as a
        // match for anything.
        seed({part(1, 5, 10, "", "abc"), part(2, 5, 10, "8690", ""), part(3, 5, 10, "", "", "Galaxy screen")},
             {device(70, "sn-9", 900), device(71, "", 800)});
        PosController* c = counter();
        QVERIFY(c);
        // A part the service knows but the counter has not loaded.
        bo_.shop().data()["spare_parts"].push_back(part(9, 5, 3, "77001"));
        RecordingNotices notices;
        RecordingNavigation nav;
        // Answers the scan route with the code, as if the scan page had read it and closed.
        if (!typed)
            nav.results.insert(QString::fromLatin1(ScanRoutes::kScan), std::any(code));
        int questions = 0;
        // Stands in for the dialog that offers to add an unknown product. It counts the questions
        // and answers no, so the lookup ends there.
        c->askAddProduct = [&questions](QString) -> QCoro::Task<bool> {
            ++questions;
            co_return false;
        };
        // The first load used the same endpoint and must not be counted as a lookup.
        bo_.server().log().clear();
        if (typed) {
            // The box is filled first, as typing would do, because the search by text works on
            // what the box holds.
            c->setCodeText(code);
            QVERIFY(runTask(c->code(code)).finished);
        } else {
            QVERIFY(runTask(c->scan()).finished);
        }
        QVERIFY(bo_.settle());
        QCOMPARE(int(sent(kProducts).size()), asked);
        if (key.isEmpty()) {
            QVERIFY(c->cart.isEmpty());
            // An admin or cashier with the stock right is asked about a code nobody knows.
            QCOMPARE(questions, code.trimmed().isEmpty() ? 0 : 1);
            return;
        }
        QCOMPARE(c->cart.size(), 1);
        QCOMPARE(JsonRead::str(c->cart[0], "key"), key);
        // After a hit both the box and the list's filter are empty, ready for the next code.
        QCOMPARE(c->codeText.get(), QString());
        QCOMPARE(c->search.get(), QString());
        QCOMPARE(questions, 0);
        // A found code again adds one more, a device stays once.
        if (typed)
            c->setCodeText(code);
        QVERIFY(runTask(c->code(code)).finished);
        // A device is a single piece, so meeting its code again leaves it at one and does not take
        // it out, as toggling would.
        QCOMPARE(c->count(), key.startsWith(u'd') ? 1 : 2);
    }

    void scanDuringALookupIsNeitherGluedNorWiped()
    {
        seed({part(1, 5, 10, "8690001")});
        PosController* c = counter();
        QVERIFY(c);
        RecordingNotices notices;
        QStringList askedFor;
        c->askAddProduct = [&askedFor](QString code) -> QCoro::Task<bool> {
            askedFor << code;
            co_return false;
        };
        c->setCodeText(QStringLiteral("XYZ"));
        // Keeps the lookup waiting, so the next scan can arrive in the middle of it.
        bo_.server().delay(kProducts, 300, 1);
        auto lookup = c->code(QStringLiteral("XYZ"));
        // The box is emptied when the lookup starts, not when it ends; otherwise the next scan
        // would be added to the end of "XYZ".
        QCOMPARE(c->codeText.get(), QString());
        // The scanner types the next code meanwhile.
        c->setCodeText(QStringLiteral("8690001"));
        QVERIFY(runTask(std::move(lookup)).finished);
        // The question names the code that was looked up, not what is in the box by then.
        QCOMPARE(askedFor, QStringList{QStringLiteral("XYZ")});
        // The unknown code is not put back, because that would wipe what was scanned meanwhile.
        QCOMPARE(c->codeText.get(), QStringLiteral("8690001"));

        // With the box still empty, the unknown code goes back into it.
        c->setCodeText(QStringLiteral("QQQ"));
        QVERIFY(runTask(c->code(QStringLiteral("QQQ"))).finished);
        QCOMPARE(c->codeText.get(), QStringLiteral("QQQ"));
        // It returns to the filter too, so the list again matches the text in the box.
        QCOMPARE(c->search.get(), QStringLiteral("QQQ"));
    }

    void technicianFailedLookupTellsWithoutAsking()
    {
        // Replaces the cashier from init(), before the controller is made and loads.
        QVERIFY(f_.signIn(QStringLiteral("technician")));
        PosController* c = counter();
        QVERIFY(c);
        // The technician's account may not sell: the catalogue and the lookup are refused.
        QVERIFY(c->error.get());
        RecordingNotices notices;
        int questions = 0;
        c->askAddProduct = [&questions](QString) -> QCoro::Task<bool> {
            ++questions;
            // Answers yes, so a question asked by mistake would carry on towards a new part; the
            // count shows that it is never asked.
            co_return true;
        };
        QVERIFY(runTask(c->code(QStringLiteral("8690001000011"))).finished);
        QCOMPARE(questions, 0);
        // A refused lookup and an unknown code come to the same for this role: one error saying
        // the code was not found.
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Error);
        QCOMPARE(notices.shown.first().text, tx(QStringLiteral("pos.code_not_found")));
    }

    void confirmedNewPartIsAddedAfterAReload()
    {
        seed({part(1, 5, 10)});
        PosController* c = counter();
        QVERIFY(c);
        QStringList formFor;
        // This time the answer is yes, so the controller goes on to the part form.
        c->askAddProduct = [](QString) -> QCoro::Task<bool> { co_return true; };
        // Stands in for the part form. It notes the barcode it was opened with, which must be the
        // code that was looked up.
        c->newPartForm = [this, &formFor](QString barcode) -> QCoro::Task<std::optional<Json>> {
            formFor << barcode;
            // What the part form saves, as the back office then holds it.
            bo_.shop().data()["spare_parts"].push_back(part(44, 2, 30, "NEW-1"));
            // Only the id comes back. Name, price and stock have to come from loading the
            // catalogue again, or the part could not be added.
            co_return Json{{"part_id", 44}};
        };
        c->setCodeText(QStringLiteral("NEW-1"));
        QVERIFY(runTask(c->code(QStringLiteral("NEW-1"))).finished);
        QCOMPARE(formFor, QStringList{QStringLiteral("NEW-1")});
        QCOMPARE(c->cart.size(), 1);
        QCOMPARE(JsonRead::str(c->cart[0], "key"), QStringLiteral("p44"));
        // The box keeps the code on this path.
        QCOMPARE(c->codeText.get(), QStringLiteral("NEW-1"));
    }

    void catalogueFiltersAndOvertakenLoads()
    {
        seed({part(1, 5, 10, "", "", "Battery", " Batteries "), part(2, 5, 10, "", "", "Screen", "Screens"),
              part(3, 5, 10, "", "", "Paste", "")},
             {device(70, "SN-1", 900)});
        PosController* c = counter();
        QVERIFY(c);
        // The blanks around the first name are cut off, and the part without a category adds no
        // empty entry.
        QCOMPARE(c->categories(), (QStringList{"Batteries", "Screens"}));
        QCOMPARE(c->listRows().size(), 4);
        // Without a filter the list holds three parts and one device, with the device first.
        QVERIFY(JsonRead::intv(c->listRows()[0], "device_id") == 70);
        c->cat.set(QStringLiteral("Batteries"));
        // A category leaves out the device as well, since devices have none.
        QCOMPARE(c->listRows().size(), 1);
        c->cat.set({});
        // This tab shows devices only; setting it empty brings back both kinds.
        c->tab.set(QStringLiteral("d"));
        QCOMPARE(c->listRows().size(), 1);
        c->tab.set({});
        c->setCodeText(QStringLiteral(" sn-1 "));
        // The text in the box filters with its blanks removed and letter case ignored, so it finds
        // "SN-1".
        QCOMPARE(c->listRows().size(), 1);
        c->setCodeText({});
        // seed() leaves the settings alone, so this is the paper size from the shop's own data,
        // brought along by the load.
        QCOMPARE(c->receipt().value("paper", Json("")), Json("roll_80"));

        // The older load is answered after the newer one: the newer one's lists stay.
        bo_.server().log().clear();
        bo_.server().holdForLater(kProducts, 1);
        auto older = c->load();
        // The older request has to reach the server first, so that the hold catches it and not the
        // newer one.
        QVERIFY(bo_.waitForRequests(1));
        // Changed between the two loads, so the name tells which answer the list was filled from.
        bo_.shop().data()["spare_parts"][0]["part_name"] = "Battery (new)";
        QVERIFY(runTask(c->load()).finished);
        // The overtaken load still ends normally, so whoever waits for it is not left hanging.
        QVERIFY(runTask(std::move(older)).finished);
        QVERIFY(bo_.settle());
        QCOMPARE(JsonRead::str(*partIn(c->parts, 1), "part_name"), QStringLiteral("Battery (new)"));
        // Loading is over even though the last answer to come was the dropped one.
        QVERIFY(!c->loading.get());
    }
};

// No widgets are used here, so a QCoreApplication is enough; its event loop carries the HTTP
// traffic and the tasks.
QTEST_GUILESS_MAIN(TstPosLogic)
#include "tst_pos_logic.moc"
