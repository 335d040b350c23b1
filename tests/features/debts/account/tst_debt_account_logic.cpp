// The debt account over real HTTP against the test back office: the currency a payment starts
// on, a statement row's texts, a payment recorded and the balance the service then gives, a
// refused amount, and the undo, which the service allows the owner only.
#include "core/data/scoped.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/debts/account/debt_account_controller.h"
#include "features/debts/account/payment_controller.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

#include <memory>

namespace {

// Runs the account and payment controllers with no widgets. A networked case signs in, runs a
// controller's task to its end, then compares three things: the controller's state, the request in
// the back office's log and the last notice shown. The starting currency and the statement texts
// need no request; they are worked out from JSON written in the data rows. init() makes the
// fixture and the notices afresh for each test, so a test counts on nothing an earlier one left
// behind.
const QString kPayment = QStringLiteral("client_payment");

// Keeps the order of iteration, so a test can pin the order of a body's fields and not only their
// values. It needs an object: an array's iterator has no key() and throws.
QStringList keysOf(const Json& object)
{
    QStringList out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out << QString::fromStdString(it.key());
    return out;
}

} // namespace

class TstDebtAccountLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Bound to a part of f_, so f_ has to stay declared above it.
    BackofficeFixture& bo_ = f_.bo();
    std::unique_ptr<RecordingNotices> notices_;

    // Gives back a controller whose first load has ended, or null when that takes over five
    // seconds or the back office does not settle. Callers check the pointer before they use it,
    // and sign in before they call.
    std::unique_ptr<DebtAccountController> account(qint64 id)
    {
        auto c = std::make_unique<DebtAccountController>(id);
        c->init();
        if (!QTest::qWaitFor([&] { return !c->loading.get(); }, 5000) || !bo_.settle())
            return nullptr;
        return c;
    }
    // Builds by hand what a payment needs: the request's name, the body key that carries the id,
    // the id and the balances to choose a currency from. A test can so pay on an account it has
    // not loaded.
    static PaymentController::Account of(qint64 id, Json balances)
    {
        return {QStringLiteral("client_payment"), QStringLiteral("client_id"), id, std::move(balances)};
    }

private Q_SLOTS:
    // The expected headings and notices are real English texts, so the tables must be in place
    // before the first test.
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }

    void init()
    {
        f_.setUp();
        notices_ = std::make_unique<RecordingNotices>();
    }
    void cleanup()
    {
        // Requests still under way end first, while the scoped objects and the notices their
        // answers may reach still exist.
        QVERIFY(bo_.settleWithTick());
        Scoped::clear();
        notices_.reset();
        f_.tearDown();
    }

    // The largest balance, the earlier of equal ones; the store's currency when nothing is owed;
    // a balance that is not a number read as JSON readers read it.
    void theStartingCurrency_data()
    {
        QTest::addColumn<QString>("balances");
        QTest::addColumn<QString>("expected");
        QTest::newRow("largest wins") << R"({"USD": 40, "TRY": 900})"
                                      << "TRY";
        QTest::newRow("tie keeps the first") << R"({"USD": 5, "EUR": 5})"
                                             << "USD";
        QTest::newRow("nothing owed") << "{}"
                                      << "TRY";
        // The text "7.5" counts as 7.5 and beats both the null and the list, so USD wins though it
        // is neither the first key nor the fallback.
        QTest::newRow("text and null") << R"({"EUR": null, "USD": "7.5", "TRY": [1]})"
                                       << "USD";
    }
    void theStartingCurrency()
    {
        QFETCH(QString, balances);
        QFETCH(QString, expected);
        // TRY is the fallback here, which is what the row with no balances ends on.
        QCOMPARE(PaymentController::startCurrency(Json::parse(balances.toStdString()), QStringLiteral("TRY")),
                 expected);
    }

    // A payment of −50 USD: the minus sign and green's row; a sale of 30: plus; a payment
    // without its method is cash.
    void statementTexts_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("amount");
        // The expected sign is a true minus and a space, not a hyphen, and the number after it has
        // no sign of its own: −50 USD gives "− $50".
        QTest::newRow("payment") << R"({"type": "payment", "amount": -50, "currency": "USD", "method": "card"})"
                                 << "Payment · Card" << QStringLiteral("− $50");
        QTest::newRow("no method") << R"({"type": "payment", "amount": -5, "currency": "TRY"})"
                                   << "Payment · Cash" << QStringLiteral("− ₺5");
        QTest::newRow("sale") << R"({"type": "sale", "amount": 30, "currency": "USD", "title": "Case"})"
                              << "Sale · Case"
                              << "+ $30";
        // Two edges in one row: a type the parser does not know ends as a repair, and an amount of
        // 0 takes the plus.
        QTest::newRow("unknown type") << R"({"type": "refund", "amount": 0, "currency": "TRY", "title": "X"})"
                                      << "Repair · X"
                                      << "+ ₺0";
    }
    void statementTexts()
    {
        QFETCH(QString, row);
        QFETCH(QString, heading);
        QFETCH(QString, amount);
        const AccountMove m = AccountMove::from(Json::parse(row.toStdString()));
        QCOMPARE(m.heading(), heading);
        QCOMPARE(m.signedAmount(), amount);
    }

    // The body in its order; the service's new balance comes with the next load.
    void aPaymentLowersTheBalance()
    {
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        auto a = account(1015);
        QVERIFY(a);
        QCOMPARE(a->account().balances, (Json{{"TRY", 150}}));
        QCOMPARE(a->account().name, QStringLiteral("Emine Yıldız"));
        // The test sets neither currency nor method, so the TRY and the cash in the body are the
        // controller's own starting values.
        PaymentController pay(of(1015, a->account().balances), QStringLiteral("TRY"));
        // The blanks at both ends must be gone from the body sent and from the title of the new
        // row.
        pay.note = QStringLiteral("  at the counter ");
        const auto saved = runTask(pay.save(12.5));
        // Checked before the value is read, as a task that did not finish has no result to look
        // at.
        QVERIFY(saved.finished);
        QVERIFY(*saved.value);
        const HttpRequest sent = bo_.log().last(kPayment);
        QCOMPARE(keysOf(sent.body), (QStringList{"client_id", "amount", "currency", "method", "note"}));
        QCOMPARE(sent.body, (Json{{"client_id", 1015},
                                  {"amount", 12.5},
                                  {"currency", "TRY"},
                                  {"method", "cash"},
                                  {"note", "at the counter"}}));
        QCOMPARE(notices_->shown.last().text, QStringLiteral("Payment recorded"));
        // The payment went through a separate controller, so this account still holds the old
        // balance until it loads again: 150 − 12.5 = 137.5.
        QVERIFY(runTask(a->load()).finished);
        QCOMPARE(a->account().balances, (Json{{"TRY", 137.5}}));
        // The newest move comes first, and a payment's note serves as its title.
        QCOMPARE(a->account().moves.first().kind, AccountMove::Kind::payment);
        QCOMPARE(a->account().moves.first().title, QStringLiteral("at the counter"));
    }

    // Nothing of 0 or less leaves the machine.
    void aRefusedAmountSendsNothing_data()
    {
        QTest::addColumn<double>("amount");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -3.0;
    }
    void aRefusedAmountSendsNothing()
    {
        QFETCH(double, amount);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        bo_.log().clear();
        PaymentController pay(of(1015, Json{{"TRY", 150}}), QStringLiteral("TRY"));
        const auto saved = runTask(pay.save(amount));
        QVERIFY(saved.finished);
        // A refusal is an ordinary result: the task ends and gives false.
        QVERIFY(!*saved.value);
        QCOMPARE(bo_.log().count(kPayment), 0);
        QCOMPARE(notices_->shown.last().text, QStringLiteral("Enter a valid amount"));
    }

    // The owner's undo owes the amount again; the service refuses a cashier's.
    void theUndoIsTheOwners()
    {
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        auto a = account(1005);
        QVERIFY(a);
        QCOMPARE(a->account().balances, (Json{{"TRY", 1200}}));
        // A copy, so that its ref outlives the reloads and the second sign-in below.
        const AccountMove paid = a->account().moves.first();
        QCOMPARE(paid.kind, AccountMove::Kind::payment);
        const auto refused = runTask(a->undo(paid.ref));
        QVERIFY(refused.finished);
        QVERIFY(!*refused.value);
        // The undo did go out, so the refusal is the service's and not the controller's.
        QCOMPARE(bo_.log().last(kPayment).body, (Json{{"delete", paid.ref}}));

        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto owner = account(1005);
        QVERIFY(owner);
        const auto undone = runTask(owner->undo(paid.ref));
        QVERIFY(undone.finished);
        QVERIFY(*undone.value);
        QCOMPARE(notices_->shown.last().text, QStringLiteral("Saved"));
        // No load() is called here: the new balance has to be in place once undo() ends. The 1200
        // paid, added to the 1200 owed, gives 2400.
        QCOMPARE(owner->account().balances, (Json{{"TRY", 2400}}));
    }
};

// No widgets are made, so a core application with its event loop is enough.
QTEST_GUILESS_MAIN(TstDebtAccountLogic)
#include "tst_debt_account_logic.moc"
