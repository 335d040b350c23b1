// The expense form's state against the test back office: the three checks each on its own, the
// advance without an employee to choose, the request's keys in their order, the employee sent
// only with a category that names one, and what the user is told.
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/expenses/form/expense_form_controller.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

namespace {

const QString kAdd = QStringLiteral("expenses_add");

// Lists the keys in the order in which the body holds them, so comparing the list checks their
// order as well as their presence. Sorted keys would begin with "amount" and not match "title",
// "category", "amount".
QStringList keysOf(const Json& body)
{
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

} // namespace

class TstExpenseFormLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Refers into `f_`, which therefore has to be declared first.
    BackofficeFixture& bo_ = f_.bo();
    RecordingNotices notices_;

private Q_SLOTS:
    // The tables are loaded once for all tests, while the language is set again before each one
    // because notices are compared as English text.
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }

    void init()
    {
        f_.setUp();
        Translation::instance().setLanguage(QStringLiteral("en"));
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Cleared after signing in, so that the counts below cover only what the form itself sends
        // and shows.
        bo_.server().log().clear();
        notices_.shown.clear();
    }
    void cleanup()
    {
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    void saving_data()
    {
        // Categories are chosen one after the other, and the last one is saved. `errors` holds
        // "field=message key" pairs, and an empty `sent` means that the form refuses before any
        // request is made.
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("employee");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<int>("sentEmployee");
        const QStringList none;
        const QStringList keys{"title", "category", "amount", "notes", "pay_method"};
        // The employee's key comes last and is left out altogether when no employee applies, not
        // sent as 0.
        const QStringList withEmployee = keys + QStringList{"emp_id"};
        // Two spaces count as no title, because the title is judged after trimming.
        QTest::newRow("other without a title") << QStringList{"other"} << "  " << 50.0 << 0 << true
                                               << QStringList{"title=val.required"} << "" << none << 0;
        // An amount of 0 counts as not filled in. The missing title is no error here, since only
        // "other" asks for one.
        QTest::newRow("an amount of 0") << QStringList{"rent"} << "" << 0.0 << 0 << true
                                        << QStringList{"amount=val.required"} << "" << none << 0;
        // Both checks report in the same attempt. The errors are listed by key, so "amount" stands
        // before "title".
        QTest::newRow("two at once") << QStringList{"other"} << "" << 0.0 << 0 << true
                                     << QStringList{"amount=val.required", "title=val.required"} << "" << none << 0;
        QTest::newRow("an advance without an employee") << QStringList{"advance"} << "" << 100.0 << 0 << true
                                                        << QStringList{"emp=expenses.pick_employee"} << "" << none << 0;
        // With nobody to choose from, the chooser is not shown and its message would have no
        // place, so the same complaint also appears as a notice. The case above, with a chooser,
        // expects no notice.
        QTest::newRow("an advance with no employee to choose")
            << QStringList{"advance"} << "" << 100.0 << 0 << false << QStringList{"emp=expenses.pick_employee"}
            << "Choose the employee for the advance" << none << 0;
        // A salary may name an employee but does not have to, unlike an advance.
        QTest::newRow("a salary without an employee")
            << QStringList{"salaries"} << "" << 900.0 << 0 << true << none << "Expense added" << keys << 0;
        QTest::newRow("an advance with its employee")
            << QStringList{"advance"} << "" << 100.0 << 11 << true << none << "Expense added" << withEmployee << 11;
        // The employee picked for the advance must not go along with the rent: the keys lack
        // emp_id although 11 was chosen before.
        QTest::newRow("an employee chosen, then rent")
            << QStringList{"advance", "rent"} << "" << 100.0 << 11 << true << none << "Expense added" << keys << 0;
        QTest::newRow("rent without a title")
            << QStringList{"rent"} << "" << 18000.0 << 0 << false << none << "Expense added" << keys << 0;
    }
    void saving()
    {
        QFETCH(QStringList, categories);
        QFETCH(QString, title);
        QFETCH(double, amount);
        QFETCH(int, employee);
        QFETCH(bool, offered);
        QFETCH(QStringList, errors);
        QFETCH(QString, notice);
        QFETCH(QStringList, sent);
        QFETCH(int, sentEmployee);
        const QList<ExpenseEmployee> employees =
            offered ? QList<ExpenseEmployee>{{11, QStringLiteral("Emre Tekin")}} : QList<ExpenseEmployee>{};
        ExpenseFormController c(ExpenseCategories::defaults() + QStringList{QStringLiteral("advance")}, employees);
        c.title = title;
        c.amount = amount;
        // Follows the user's steps: an employee is set only while the chooser shows. For advance
        // and then rent, 11 is set in the first pass and the category changes after it, which
        // leaves the old choice for save() to deal with.
        for (const QString& category : categories) {
            c.category = category;
            if (employee && c.showsEmployees())
                c.employeeId = employee;
        }
        const TaskOutcome<bool> done = runTask(c.save());
        // Tells a save that returned an answer from one that gave none, and has to come before the
        // value is read. The answer itself is false when a check refused the input.
        QVERIFY(done.value.has_value());
        QCOMPARE(*done.value, !sent.isEmpty());
        QVERIFY(bo_.settle());

        // Joined into "field=message" texts in the map's key order, which is the order the table
        // uses.
        QStringList shown;
        for (auto it = c.errors.get().cbegin(); it != c.errors.get().cend(); ++it)
            shown << it.key() + QLatin1Char('=') + it.value();
        QCOMPARE(shown, errors);
        QCOMPARE(notices_.shown.size(), notice.isEmpty() ? 0 : 1);
        if (!notice.isEmpty()) {
            QCOMPARE(notices_.shown.first().text, notice);
            QCOMPARE(notices_.shown.first().kind, sent.isEmpty() ? Notices::Kind::Error : Notices::Kind::Success);
        }
        // A refused form sends nothing at all, so the log has to be empty for this endpoint and
        // there is no body to look at.
        QCOMPARE(bo_.log().count(kAdd), sent.isEmpty() ? 0 : 1);
        if (sent.isEmpty())
            return;
        const Json body = bo_.log().last(kAdd).body;
        QCOMPARE(keysOf(body), sent);
        QCOMPARE(JsonRead::str(body, "title"), title.trimmed());
        QCOMPARE(JsonRead::str(body, "category"), categories.last());
        QCOMPARE(JsonRead::dbl(body, "amount"), amount);
        // The service has to get a JSON number and not its text, so the type is checked apart from
        // the value.
        QVERIFY(body["amount"].is_number());
        // The test never sets a method, so this is the form's default.
        QCOMPARE(JsonRead::str(body, "pay_method"), QStringLiteral("cash"));
        // A missing key reads as 0, which is what the table gives for the cases without an
        // employee.
        QCOMPARE(JsonRead::intv(body, "emp_id"), qint64(sentEmployee));
        // The demo shop took it.
        bool stored = false;
        // Looks into the shop's own data instead of the request log. Comparing the amounts exactly
        // works because whole numbers such as 18000 have an exact double.
        for (const Json& e : DemoShop::listOf(bo_.shop().data(), "expenses"))
            stored = stored
                     || (DemoShop::textOf(e, "exp_category") == categories.last()
                         && JsonRead::dbl(e, "exp_amount") == amount);
        QVERIFY(stored);
    }

    // The title and the notes go trimmed, the chosen method with them; the messages of a failed
    // attempt stay until the next one, which gives them anew.
    void whatIsTypedAndWhatStays()
    {
        ExpenseFormController c(ExpenseCategories::defaults(), {});
        c.category = QStringLiteral("other");
        // The fallback is the opposite of what is expected, so a save that ends without a value
        // fails the test instead of passing as a refusal. The successful save below uses false for
        // the same reason.
        QVERIFY(!runTask(c.save()).value.value_or(true));
        QCOMPARE(c.errors.get().keys(), (QStringList{"amount", "title"}));
        c.title = QStringLiteral("  Shelf brackets ");
        // The title is filled in by now, yet its message is still there: typing does not clear
        // errors, only the next save does.
        QCOMPARE(c.errors.get().size(), 2);
        c.amount = 12.5;
        c.notes = QStringLiteral(" for the back room  ");
        c.payMethod = QStringLiteral("card");
        QVERIFY(runTask(c.save()).value.value_or(false));
        // The second attempt starts its messages anew, so neither of the two old ones is left
        // after a success.
        QVERIFY(c.errors.get().isEmpty());
        QVERIFY(!c.saving.get());
        const Json body = bo_.log().last(kAdd).body;
        QCOMPARE(JsonRead::str(body, "title"), QStringLiteral("Shelf brackets"));
        QCOMPARE(JsonRead::str(body, "notes"), QStringLiteral("for the back room"));
        QCOMPARE(JsonRead::str(body, "pay_method"), QStringLiteral("card"));
        QCOMPARE(JsonRead::dbl(body, "amount"), 12.5);
    }

    // A refusal of the service is told with its text, and the form keeps what was typed.
    void aRefusalKeepsTheInput()
    {
        ExpenseFormController c(ExpenseCategories::defaults(), {});
        c.category = QStringLiteral("rent");
        c.amount = 40;
        // Category and amount pass the form's own checks, so the request goes out and the refusal
        // comes from the service.
        bo_.server().answerJson(kAdd, 422, {{"success", false}, {"message", "invalid_amount"}}, 1);
        QVERIFY(!runTask(c.save()).value.value_or(true));
        QCOMPARE(notices_.shown.size(), 1);
        QCOMPARE(notices_.shown.first().kind, Notices::Kind::Error);
        QCOMPARE(c.amount.get(), 40.0);
        QCOMPARE(c.category.get(), QStringLiteral("rent"));
        // The flag has to fall after a refusal too, or the form would count as still saving and
        // could not offer another try.
        QVERIFY(!c.saving.get());
    }

    void whatTheFormShows_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("offered");
        // The chooser needs both a category that names an employee and somebody to choose:
        // "advance" shows it with one employee and hides it with none, while its hint stays in
        // both cases.
        QTest::addColumn<bool>("chooser");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("titleRequired");
        QTest::newRow("other") << "other" << true << false << "" << true;
        QTest::newRow("advance") << "advance" << true << true << "expenses.hint_advance" << false;
        QTest::newRow("advance, no employee") << "advance" << false << false << "expenses.hint_advance" << false;
        QTest::newRow("salaries") << "salaries" << true << true << "" << false;
        // A hint does not bring the chooser with it: this category has one and still asks for no
        // employee.
        QTest::newRow("owner drawing") << "owner_draw" << true << false << "expenses.hint_owner_draw" << false;
    }
    void whatTheFormShows()
    {
        QFETCH(QString, category);
        QFETCH(bool, offered);
        QFETCH(bool, chooser);
        QFETCH(QString, hint);
        QFETCH(bool, titleRequired);
        ExpenseFormController c(ExpenseCategories::defaults(),
                                offered ? QList<ExpenseEmployee>{{3, QStringLiteral("A")}} : QList<ExpenseEmployee>{});
        c.category = category;
        QCOMPARE(c.showsEmployees(), chooser);
        // Compares the text's key, not the translated text, so the language has no part in this
        // test. An empty key means no hint.
        QCOMPARE(c.hintKey(), hint);
        QCOMPARE(c.titleRequired(), titleRequired);
    }

    void onlyActiveEmployees()
    {
        // The ids and the active mark come as numbers, texts or booleans. "2" with "1" counts as
        // active, while 0 and a missing mark both leave the employee out.
        const QList<Json> listed{Json{{"id", 1}, {"name", "A"}, {"active", true}},
                                 Json{{"id", "2"}, {"name", "B"}, {"active", "1"}},
                                 Json{{"id", 3}, {"name", "C"}, {"active", 0}}, Json{{"id", 4}, {"name", "D"}}};
        const QList<ExpenseEmployee> active = ExpenseEmployee::active(listed);
        // The text "2" has become the number 2, and the order of the list is kept.
        QCOMPARE(active, (QList<ExpenseEmployee>{{1, QStringLiteral("A")}, {2, QStringLiteral("B")}}));
    }
};

// The form's state is tested without its widgets, so a core application with an event loop is
// enough.
QTEST_GUILESS_MAIN(TstExpenseFormLogic)
#include "tst_expense_form_logic.moc"
