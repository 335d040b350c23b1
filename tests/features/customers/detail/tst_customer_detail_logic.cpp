// The customer file's answer over real HTTP against the test back office: the keys the service
// sends and how they are read, the intake form's argument, the list reloaded after an edit, and a
// slow answer overtaken by a newer load.
#include "core/data/scoped.h"
#include "core/utils/json_read.h"
#include "features/customers/detail/customer_detail_controller.h"
#include "features/customers/list/customers_controller.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

#include <memory>

namespace {

const QString kDetail = QStringLiteral("customers_detail");

QStringList keysOf(const Json& object)
{
    QStringList out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // The envelope's own key is the client's, not the answer's.
        if (it.key() != "success")
            out << QString::fromStdString(it.key());
    }
    return out;
}

} // namespace

class TstCustomerDetailLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();

    std::unique_ptr<CustomerDetailController> loaded(qint64 id)
    {
        auto c = std::make_unique<CustomerDetailController>(id);
        c->init();
        if (!QTest::qWaitFor([&] { return !c->loading.get(); }, 5000) || !bo_.settle())
            return nullptr;
        return c;
    }

private Q_SLOTS:
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        bo_.log().clear();
    }
    void cleanup()
    {
        QVERIFY(bo_.settleWithTick());
        Scoped::clear();
        f_.tearDown();
    }

    // The reply carries the customer, the figures, the repairs, the balances and the sales.
    void theAnswerAsTheServiceSendsIt()
    {
        auto c = loaded(1003);
        QVERIFY(c);
        QCOMPARE(bo_.log().count(kDetail), 1);
        QCOMPARE(JsonRead::str(bo_.log().last(kDetail).query, "id"), QStringLiteral("1003"));
        const Json& d = c->data.get();
        QCOMPARE(keysOf(d), (QStringList{"customer", "summary", "repairs", "balances", "sales"}));
        QCOMPARE(keysOf(d["customer"]), (QStringList{"c_id", "c_name", "c_phone", "c_address"}));
        QCOMPARE(keysOf(d["summary"]),
                 (QStringList{"repairs_count", "total_billed", "total_paid", "total_remaining", "last_visit"}));
        const CustomerFile& f = c->file();
        QCOMPARE(f.id, 1003);
        QCOMPARE(f.name, QStringLiteral("Ahmet Yılmaz"));
        QCOMPARE(f.phone, QStringLiteral("0536 766 16 19"));
        QCOMPARE(f.repairsCount, 2);
        QCOMPARE(f.repairs.size(), 2);
        QVERIFY(JsonRead::intv(f.repairs.first(), "r_id") > 0);
        QCOMPARE(f.billed, 1850.0);
        QCOMPARE(f.paid, 1850.0);
        QCOMPARE(f.remaining, 0.0);
        QCOMPARE(f.lastVisit.size(), 10);
        QCOMPARE(f.balances, (Json{{"TRY", 475.75}, {"USD", 20.5}}));
        QCOMPARE(f.purchases, 2);
        // The intake form's argument: the three values as they came.
        QCOMPARE(f.intakeArgument(),
                 (Json{{"client", {{"c_id", 1003}, {"c_name", "Ahmet Yılmaz"}, {"c_phone", "0536 766 16 19"}}}}));
    }

    // Another branch's customer, or none at all, is the service's error, held as the load's.
    void anUnknownCustomerIsAnError()
    {
        auto c = loaded(0);
        QVERIFY(c);
        QVERIFY(!c->hasData());
        QVERIFY(c->error.get().has_value());
        QCOMPARE(c->error.get()->code(), QStringLiteral("customer_not_found"));
    }

    // After an edit the file asks again, and so does the account's customer list when it is open.
    void anEditReloadsTheFileAndTheOpenList()
    {
        auto c = loaded(1003);
        QVERIFY(c);
        c->reloadAfterEdit();
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kDetail), 2);
        QCOMPARE(bo_.log().count(QStringLiteral("customers_list")), 0);
        auto* list = Scoped::put<CustomersController>([] { return std::make_unique<CustomersController>(); });
        QVERIFY(bo_.settle());
        const qsizetype before = bo_.log().count(QStringLiteral("customers_list"));
        QVERIFY(list);
        c->reloadAfterEdit();
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kDetail), 3);
        QCOMPARE(bo_.log().count(QStringLiteral("customers_list")), before + 1);
    }

    // An answer that comes after a newer load's never replaces it.
    void aLateAnswerIsDropped()
    {
        auto c = loaded(1003);
        QVERIFY(c);
        bo_.server().holdForLater(kDetail, 1);
        c->load();
        QVERIFY(bo_.waitForRequests(2));
        bo_.shop().data()["customers"][0]["c_name"] = "Ahmet Yılmaz Jr";
        c->load();
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kDetail), 3);
        QCOMPARE(c->file().name, QStringLiteral("Ahmet Yılmaz Jr"));
        QVERIFY(!c->error.get().has_value());
    }
};

QTEST_GUILESS_MAIN(TstCustomerDetailLogic)
#include "tst_customer_detail_logic.moc"
