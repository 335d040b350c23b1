// What the repair screens share, against the test back office: the statuses a shop offers and
// the one shared request of the repair form's lookups.
#include "core/api/api_exception.h"
#include "core/session/session_service.h"
#include "core/utils/json_read.h"
#include "features/repairs/model/repair_lookups.h"
#include "features/repairs/model/repair_statuses.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QDateTime>
#include <QtTest/QtTest>

// Checks two things the repair screens draw on: which statuses are offered under a shop's field
// settings, and how the form's lookups are fetched, shared and kept. The status test writes
// settings into the signed-in session's profile and reads the resulting list back. The lookup
// tests count requests in the back office's log, which tells a shared or cached answer from a new
// one. Both need the signed-in session that init prepares.
class TstRepairModel : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();

private Q_SLOTS:
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Requests made by the sign-in are dropped, so the counts below start from zero.
        bo_.server().log().clear();
    }
    void cleanup()
    {
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    void offeredStatuses_data()
    {
        QTest::addColumn<QString>("fieldShow");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("codes");
        const QStringList all{"pending",  "progress",     "awaiting",  "ready",
                              "rejected", "unrepairable", "delivered", "cancelled"};
        QStringList noAwaiting = all;
        noAwaiting.removeAll("awaiting");
        QTest::newRow("awaiting hidden") << R"({"st_awaiting":false})"
                                         << "" << noAwaiting;
        // A repair already in a hidden status keeps it in the list, at its usual place.
        QTest::newRow("hidden but current") << R"({"st_awaiting":false})"
                                            << "awaiting" << all;
        // The number 0 hides nothing; the boolean false does.
        QTest::newRow("0 is not false") << R"({"st_rejected":0})"
                                        << "" << all;
        QTest::newRow("absent") << R"({})"
                                << "" << all;
        // Three of the four flags take effect: 8 statuses less 3 leave 5, and ready stays despite
        // its false. The current value overdue is not in the full list and is not added to it.
        QTest::newRow("only three may hide")
            << R"({"st_awaiting":false,"st_rejected":false,"st_unrepairable":false,"st_ready":false})"
            << "overdue" << QStringList{"pending", "progress", "ready", "delivered", "cancelled"};
    }
    void offeredStatuses()
    {
        QFETCH(QString, fieldShow);
        QFETCH(QString, current);
        QFETCH(QStringList, codes);
        // Just field_show is replaced in a copy of the profile; its other settings stay as signed
        // in.
        Json profile = f_.session()->profile.get();
        profile["field_show"] = Json::parse(fieldShow.toStdString());
        f_.session()->profile.set(profile);
        QCOMPARE(repairStatuses(current), codes);
    }

    void lookupsShareOneRequest()
    {
        RepairLookups* l = RepairLookups::I();
        QVERIFY(l->technicians().isEmpty());
        QVERIFY(l->show(QStringLiteral("serial")));
        QCOMPARE(l->defaultDueAt(), QString());
        bo_.server().delay(QStringLiteral("lookup_repair_form"), 200, 1);
        auto a = l->ensure();
        // Even a forced call joins the request under way, since the delayed answer is still
        // pending. Later, with nothing running, a plain call uses the cache and a forced one
        // brings the count to 2.
        auto b = l->ensure(true);
        const auto first = runTask(std::move(a));
        const auto second = runTask(std::move(b));
        QVERIFY(first.value && second.value);
        QCOMPARE(bo_.log().count(QStringLiteral("lookup_repair_form")), 1);
        QVERIFY(*first.value == *second.value);
        QCOMPARE(l->technicians().size(), 2);
        QCOMPARE(JsonRead::str(l->technicians().at(1), "u_name"), QStringLiteral("Kerem Doğan"));
        QCOMPARE(l->devices().size(), 5);
        QVERIFY(JsonRead::str(l->devices().at(0), "icon_url").startsWith("data:image/png;base64,"));
        QCOMPARE(l->currency(), QStringLiteral("TRY"));
        QCOMPARE(l->callingCode(), QStringLiteral("+90"));
        QVERIFY(QDateTime::fromString(l->defaultDueAt(), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());

        QVERIFY(runTask(l->ensure()).value);
        QCOMPARE(bo_.log().count(QStringLiteral("lookup_repair_form")), 1);
        QVERIFY(runTask(l->ensure(true)).value);
        QCOMPARE(bo_.log().count(QStringLiteral("lookup_repair_form")), 2);
    }

    void aFailedLookupCachesNothing()
    {
        RepairLookups* l = RepairLookups::I();
        // The refusal arrives with HTTP status 200, so the error must come from the body, whose
        // message becomes the exception's code. It is served once, so the next call gets the real
        // answer.
        bo_.server().answerJson(QStringLiteral("lookup_repair_form"), 200,
                                Json{{"success", false}, {"message", "forbidden"}}, 1);
        const auto failed = runTask(l->ensure());
        QCOMPARE(failed.errorAs<ApiException>()->code(), QStringLiteral("forbidden"));
        QVERIFY(!l->form.get());
        QVERIFY(!l->isLoading());
        QVERIFY(runTask(l->ensure()).value);
        QCOMPARE(bo_.log().count(QStringLiteral("lookup_repair_form")), 2);
        QVERIFY(l->form.get());
    }
};

QTEST_MAIN(TstRepairModel)
#include "tst_repair_model.moc"
