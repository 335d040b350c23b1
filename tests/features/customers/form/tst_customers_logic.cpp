// The customer sheet's state against the test back office: the name and phone rules on trimmed
// texts, the request of an add and of an edit in their order, what the user is told, the id each
// returns, and a second save while one runs; the list's sort and its request.
#include "core/data/scoped.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/customers/form/customer_form_controller.h"
#include "features/customers/list/customers_controller.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

namespace {

// These keys pick requests out of the log and also choose which one is answered by hand or held
// back.
const QString kAdd = QStringLiteral("customers_add");
const QString kEdit = QStringLiteral("customers_edit");
const QString kList = QStringLiteral("customers_list");

// Keeps the order in which the body holds its keys, so comparing the list checks order as well as
// presence. An edit is expected as id, name, phone, address, which sorting by name would not give.
QStringList keysOf(const Json& body)
{
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

} // namespace

// Most tests drive a form controller directly, with no widgets. They set its fields, run save() to
// its end, and compare the returned id, the logged request and the notices.
class TstCustomersLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Refers into f_, which must therefore be declared first.
    BackofficeFixture& bo_ = f_.bo();
    // Lives as long as the test object, so init() empties it; otherwise a notice from an earlier
    // test would be counted.
    RecordingNotices notices_;

private Q_SLOTS:
    // The notices are compared as finished English texts, so the tables have to be in place before
    // the first save.
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }

    void init()
    {
        f_.setUp();
        Translation::instance().setLanguage(QStringLiteral("en"));
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Cleared after the sign-in, so that the counts in the tests start from zero whatever the
        // sign-in requested.
        bo_.server().log().clear();
        notices_.shown.clear();
    }
    void cleanup()
    {
        // Waits for open requests before the scoped controllers are dropped and the fixture is
        // taken down.
        QVERIFY(bo_.settleWithTick());
        Scoped::clear();
        f_.tearDown();
    }

    void checks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("a name of blanks") << "   "
                                          << "0532 111 22 33" << QStringList{"name=val.required"};
        // Six characters as typed, four once trimmed, so the phone is refused. The next row has
        // five and passes, which puts the limit at five.
        QTest::newRow("four characters once trimmed") << "Ayşe"
                                                      << " 1234 " << QStringList{"phone=val.phone"};
        QTest::newRow("five characters") << "Ayşe"
                                         << "12345" << QStringList{};
        // Both fields are reported in one go; the check does not stop at the first error.
        QTest::newRow("both") << ""
                              << "" << QStringList{"name=val.required", "phone=val.phone"};
    }
    void checks()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QStringList, errors);
        // Built without a record, the controller adds; built with one, as in editing(), it edits.
        CustomerFormController c;
        c.name = name;
        c.phone = phone;
        // The result is nested: the outer optional says the task finished, the inner one holds the
        // id and is empty when nothing was saved.
        const TaskOutcome<std::optional<qint64>> done = runTask(c.save());
        QVERIFY(done.value.has_value());
        QVERIFY(bo_.settle());
        QStringList shown;
        // Errors are held as text keys, not as translated messages, and are flattened to
        // "field=key" for the comparison.
        for (auto it = c.errors.get().cbegin(); it != c.errors.get().cend(); ++it)
            shown << it.key() + QLatin1Char('=') + it.value();
        QCOMPARE(shown, errors);
        // A refused form must not reach the service: no request when there are errors, exactly one
        // when there are none.
        QCOMPARE(bo_.log().count(kAdd), errors.isEmpty() ? 1 : 0);
        QCOMPARE(done.value->has_value(), errors.isEmpty());
        QVERIFY(!c.busy.get());
    }

    // A new customer is stored and its id returned; a known phone is answered as existing.
    void adding_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("known");
        // The blanks around the phone are there to be trimmed: "0555 000 11 22" is what the
        // request must carry.
        QTest::newRow("a new phone") << "  0555 000 11 22 "
                                     << "Customer added" << false;
        QTest::newRow("a known phone") << "0536 766 16 19"
                                       << "This customer already exists — opened" << true;
    }
    void adding()
    {
        QFETCH(QString, phone);
        QFETCH(QString, notice);
        QFETCH(bool, known);
        CustomerFormController c;
        c.name = QStringLiteral("  Selin Aksoy ");
        c.phone = phone;
        const TaskOutcome<std::optional<qint64>> done = runTask(c.save());
        // Both levels are checked first, because the id is read below by dereferencing twice.
        QVERIFY(done.value && *done.value);
        QVERIFY(bo_.settle());
        const Json body = bo_.log().last(kAdd).body;
        QCOMPARE(keysOf(body), (QStringList{"name", "phone", "address"}));
        QCOMPARE(JsonRead::str(body, "name"), QStringLiteral("Selin Aksoy"));
        QCOMPARE(JsonRead::str(body, "phone"), phone.trimmed());
        // An address left empty is sent as an empty string. The type is checked so that null would
        // not pass for it.
        QVERIFY(body["address"].is_string());
        QCOMPARE(JsonRead::str(body, "address"), QString());
        QCOMPARE(notices_.shown.size(), 1);
        QCOMPARE(notices_.shown.first().text, notice);
        // Finding an existing customer counts as success too; the text alone tells the two cases
        // apart.
        QCOMPARE(notices_.shown.first().kind, Notices::Kind::Success);
        // A known phone must give the stored customer's own id. A new one needs just an id above
        // 1003, so the test does not depend on the exact next number.
        if (known)
            QCOMPARE(**done.value, qint64(1003));
        else
            QVERIFY(**done.value > 1003);
    }

    // The reply's id is what the sheet returns, whatever the client knew.
    void anExistingReplyReturnsItsId()
    {
        bo_.server().answerJson(kAdd, 200, Json{{"success", true}, {"existing", 1}, {"c_id", 42}}, 1);
        CustomerFormController c;
        c.name = QStringLiteral("Selin");
        c.phone = QStringLiteral("0555 000 11 22");
        const TaskOutcome<std::optional<qint64>> done = runTask(c.save());
        QVERIFY(done.value && *done.value);
        QCOMPARE(**done.value, qint64(42));
        QCOMPARE(notices_.shown.last().text, QStringLiteral("This customer already exists — opened"));
    }

    // An edit leads with the record's own id as it came, and returns it even when the reply names
    // another; the demo shop holds the new texts.
    void editing()
    {
        // The reply names customer 7 on purpose: getting 1005 back shows that the id comes from
        // the record and not from the answer.
        bo_.server().answerJson(kEdit, 200, Json{{"success", true}, {"c_id", 7}}, 1);
        // The id is text here. It goes out as "1005" and comes back from save() as the number
        // 1005.
        const Json record = {{"c_id", "1005"},
                             {"c_name", "Fatma Kaya"},
                             {"c_phone", "0531 544 63 18"},
                             {"c_address", "Bağdat Cd. 112, Kadıköy"}};
        CustomerFormController c(record);
        QVERIFY(c.editing());
        QCOMPARE(c.phone.get(), QStringLiteral("0531 544 63 18"));
        // Just the address changes, yet the request carries all the fields, and the blanks around
        // the new text are trimmed.
        c.address = QStringLiteral(" Moda ");
        const TaskOutcome<std::optional<qint64>> done = runTask(c.save());
        QVERIFY(done.value && *done.value);
        QCOMPARE(**done.value, qint64(1005));
        const Json body = bo_.log().last(kEdit).body;
        QCOMPARE(keysOf(body), (QStringList{"id", "name", "phone", "address"}));
        QCOMPARE(JsonRead::str(body, "id"), QStringLiteral("1005"));
        QCOMPARE(JsonRead::str(body, "address"), QStringLiteral("Moda"));
        QCOMPARE(notices_.shown.last().text, QStringLiteral("Saved"));
    }

    // A refused save tells the error, keeps the texts and can be tried again.
    void aFailedSaveKeepsTheTexts()
    {
        bo_.server().answerJson(kAdd, 500, Json{{"success", false}, {"message", "server_error"}}, 1);
        CustomerFormController c;
        c.name = QStringLiteral("Selin");
        c.phone = QStringLiteral("0555 000 11 22");
        const TaskOutcome<std::optional<qint64>> done = runTask(c.save());
        // A refused save still finishes its task with a value. The failure shows as an empty id
        // inside it, so callers have to test the inner optional.
        QVERIFY(done.value);
        QVERIFY(!done.value->has_value());
        QCOMPARE(notices_.shown.last().kind, Notices::Kind::Error);
        QCOMPARE(c.name.get(), QStringLiteral("Selin"));
        QVERIFY(!c.busy.get());
    }

    // A second save while the first runs sends nothing more.
    void aSecondSaveWhileOneRuns()
    {
        // The first answer is held back, so the first save is surely still running when the second
        // is tried.
        bo_.server().holdForLater(kAdd, 1);
        CustomerFormController c;
        c.name = QStringLiteral("Selin");
        c.phone = QStringLiteral("0555 000 11 22");
        auto first = c.save();
        // save() begins its work when called, before anything waits on the task, so busy is
        // already set here.
        QVERIFY(c.busy.get());
        // Ends at once with an empty id instead of waiting for the first save, whose answer is
        // still held.
        const TaskOutcome<std::optional<qint64>> second = runTask(c.save());
        QVERIFY(second.value);
        QVERIFY(!second.value->has_value());
        // The first request has to arrive before the release, or there would be no held answer to
        // let go.
        QVERIFY(bo_.waitForRequests(1));
        bo_.server().releaseHeld();
        // The task is moved in because waiting for it uses it up.
        const TaskOutcome<std::optional<qint64>> done = runTask(std::move(first));
        QVERIFY(done.value && done.value->has_value());
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kAdd), 1);
    }

    // The sort in force sends nothing; another reloads page 1 under it.
    void sorting()
    {
        // The scope owns the controller and cleanup() clears it, so this pointer is good for this
        // test only. Putting it there also starts the first load, counted below.
        CustomersController* c =
            Scoped::put<CustomersController>([] { return std::make_unique<CustomersController>(); });
        QVERIFY(QTest::qWaitFor([c] { return !c->loading.get(); }, 5000));
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kList), 1);
        QCOMPARE(JsonRead::str(bo_.log().last(kList).query, "sort"), QStringLiteral("recent"));
        c->setSort(QStringLiteral("recent"));
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kList), 1);
        c->setSort(QStringLiteral("debt"));
        QVERIFY(QTest::qWaitFor([c] { return !c->loading.get(); }, 5000));
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kList), 2);
        const Json q = bo_.log().last(kList).query;
        QCOMPARE(JsonRead::str(q, "page"), QStringLiteral("1"));
        QCOMPARE(JsonRead::str(q, "limit"), QStringLiteral("25"));
        QCOMPARE(JsonRead::str(q, "sort"), QStringLiteral("debt"));
        // A full page: as many rows as the limit of 25 that was asked for.
        QCOMPARE(c->items.size(), 25);
        // The service ordered by what is owed.
        QVERIFY(JsonRead::dbl(c->items.at(0), "remaining") >= JsonRead::dbl(c->items.at(1), "remaining"));
        // The comparison above would also hold if both amounts were zero; this makes sure the
        // first customer really owes something.
        QVERIFY(JsonRead::dbl(c->items.at(0), "remaining") > 0);
    }
};

// The controllers are tested without widgets, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TstCustomersLogic)
#include "tst_customers_logic.moc"
