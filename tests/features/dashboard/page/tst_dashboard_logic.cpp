// The dashboard's controller and the answer's records without a window, against the test back
// office: an empty answer's defaults, the readings of loose values, the first load failing and the
// retry, a failed reload keeping the figures, the cached copy while offline, the change tick, two
// loads answered out of order, and dismissing announcements across a new controller.
#include "core/api/api_client.h"
#include "core/api/data_sync.h"
#include "core/data/scoped.h"
#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "features/dashboard/model/dashboard_data.h"
#include "features/dashboard/page/dashboard_controller.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

namespace {

// Runs a DashboardController without a window against a local back office whose answers can be
// overridden by path. Putting the controller into Scoped starts its first load, so a test that
// needs a special answer sets the override first and calls controller() after it. Later loads go
// through runTask(c->load()), and the outcome is read back from the controller's data, error and
// loading values. The request log is cleared after sign-in, which lets loads() count the dashboard
// requests of the running test. One data-driven test skips the controller and reads parsed JSON
// straight into DashboardData.
const QString kDashboard = QStringLiteral("dashboard");

// The argument is taken by value, so the flag goes into a copy. It must be a JSON object, since a
// key is set on it.
Json ok(Json answer)
{
    answer["success"] = true;
    return answer;
}

// Order and repeats are kept, so comparing with a list also checks the order. An announcement that
// came without an id shows up as 0.
QList<qint64> idsOf(const QList<DashboardAnnouncement>& list)
{
    QList<qint64> out;
    for (const DashboardAnnouncement& a : list)
        out << a.id;
    return out;
}

} // namespace

class TstDashboardLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Bound to a part of f_, so it has to stay declared after f_: members are initialised in the
    // order of their declaration.
    BackofficeFixture& bo_ = f_.bo();

    // Failed requests count too: a 500 followed by a good retry gives 2.
    qsizetype loads() const { return bo_.log().count(kDashboard); }

    // The account's controller, its first load ended and answered.
    DashboardController* controller()
    {
        auto* c = Scoped::put<DashboardController>([] { return std::make_unique<DashboardController>(); });
        // The end of loading is awaited first, then whatever requests are still open. QVERIFY
        // cannot be used in a function that returns a value, so a timeout comes back as null and
        // the caller's QVERIFY(c) reports it.
        if (!QTest::qWaitFor([c] { return !c->loading.get(); }, 5000) || !bo_.settle())
            return nullptr;
        return c;
    }

private Q_SLOTS:
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Comes after the sign-in, so that requests made while signing in are not counted.
        bo_.log().clear();
    }
    void cleanup()
    {
        // Requests and a reload set off by a late change tick must end while the fixture still
        // stands, hence the wait before tearDown.
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    void anEmptyAnswerReadsAsItsDefaults()
    {
        // The answer holds the success flag alone, so the values checked below are the defaults of
        // the reading.
        bo_.server().answerJson(kDashboard, 200, ok(Json::object()));
        DashboardController* c = controller();
        QVERIFY(c);
        // An empty answer is still an answer: data is set and there is no error, unlike after a
        // failed first load.
        QVERIFY(c->data.get());
        QVERIFY(!c->error.get());
        QVERIFY(c->counts().isEmpty());
        QCOMPARE(c->data.get()->count(QStringLiteral("ready")), 0);
        QVERIFY(c->latest().isEmpty());
        QVERIFY(!c->onboarding());
        QVERIFY(!c->finance());
        QCOMPARE(c->lowStock(), 0);
        QCOMPARE(c->today(), DashboardToday{});
        QVERIFY(c->announcements().isEmpty());
    }

    // In each row, "what" picks the branch of looseValuesAreRead that turns the parsed record into
    // text, and "expected" is that text.
    void looseValuesAreRead_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        // Cut, not rounded: 3.9 gives 3, where rounding would give 4.
        QTest::newRow("a fractional count is cut") << R"({"counts":{"ready":3.9}})"
                                                   << "ready"
                                                   << "3";
        QTest::newRow("a count as text") << R"({"counts":{"ready":"7"}})"
                                         << "ready"
                                         << "7";
        // The number 1 and the text "true" do not count as done, so of the four steps the store
        // alone remains.
        QTest::newRow("only true marks a step done")
            << R"({"onboarding":{"store":true,"customer":1,"device":"true","repair":false}})"
            << "done"
            << "store";
        QTest::newRow("onboarding not an object") << R"({"onboarding":[true]})"
                                                  << "onboarding"
                                                  << "none";
        QTest::newRow("finance not an object") << R"({"finance":"x"})"
                                               << "finance"
                                               << "none";
        // An empty object is a present finance with zeros and no currency, whereas the text in the
        // row above gives no finance at all.
        QTest::newRow("finance empty") << R"({"finance":{}})"
                                       << "finance"
                                       << "0 0 0 0 ''";
        QTest::newRow("finance whole")
            << R"({"finance":{"month":{"revenue":1500.5,"profit":"300","expenses":200},"outstanding":75,"currency":"TRY"}})"
            << "finance"
            << "1500.5 300 200 75 'TRY'";
        // The entry without an id stays as 0, 4.7 is cut to 4, and the bare string is dropped, so
        // three entries give two ids.
        QTest::newRow("an announcement without id is 0")
            << R"({"announcements":[{"title":"a"},{"id":4.7},"not an object"]})"
            << "announcements"
            << "0 4";
        QTest::newRow("today") << R"({"today":{"received":2,"due_today":"5"}})"
                               << "today"
                               << "2 5";
        QTest::newRow("low stock") << R"({"low_stock_parts":3})"
                                   << "lowStock"
                                   << "3";
        QTest::newRow("the cached copy") << R"({"_offline":true})"
                                         << "offline"
                                         << "true";
    }
    void looseValuesAreRead()
    {
        QFETCH(QString, answer);
        QFETCH(QString, what);
        QFETCH(QString, expected);
        const DashboardData d = DashboardData::from(Json::parse(answer.toStdString()));
        QString got;
        // Here "what" is also the status key handed to count().
        if (what == QLatin1String("ready")) {
            got = QString::number(d.count(what));
        } else if (what == QLatin1String("done")) {
            QStringList done;
            // The names are joined in the order of steps(), and doneCount() must agree with the
            // walk over the single steps.
            for (const char* step : DashboardOnboarding::steps()) {
                if (d.onboarding->isDone(QString::fromLatin1(step)))
                    done << QString::fromLatin1(step);
            }
            got = done.join(u' ');
            QCOMPARE(d.onboarding->doneCount(), 1);
        } else if (what == QLatin1String("onboarding")) {
            got = d.onboarding ? QStringLiteral("some") : QStringLiteral("none");
        } else if (what == QLatin1String("finance")) {
            // Numbers are written in their shortest form, so 1500.5 keeps its fraction and 300 has
            // no trailing zeros. The quotes make an empty currency visible.
            got = !d.finance ? QStringLiteral("none")
                             : QStringLiteral("%1 %2 %3 %4 '%5'")
                                   .arg(d.finance->revenue)
                                   .arg(d.finance->profit)
                                   .arg(d.finance->expenses)
                                   .arg(d.finance->outstanding)
                                   .arg(d.finance->currency);
        } else if (what == QLatin1String("announcements")) {
            QStringList ids;
            for (const DashboardAnnouncement& a : d.announcements)
                ids << QString::number(a.id);
            got = ids.join(u' ');
        } else if (what == QLatin1String("today")) {
            got = QStringLiteral("%1 %2").arg(d.today.received).arg(d.today.dueToday);
        } else if (what == QLatin1String("lowStock")) {
            got = QString::number(d.lowStock);
        } else {
            got = d.offline ? QStringLiteral("true") : QStringLiteral("false");
        }
        QCOMPARE(got, expected);
    }

    // No override is set, so the figures are those the test back office gives by itself. The first
    // load must be a single request without a query.
    void theDemoShopsDashboard()
    {
        DashboardController* c = controller();
        QVERIFY(c);
        const QList<HttpRequest> asked = bo_.log().of(kDashboard);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().rawQuery, QByteArray());
        QVERIFY(c->counts().value(QStringLiteral("pending")) > 0);
        QVERIFY(c->counts().contains(QStringLiteral("overdue")));
        QCOMPARE(c->latest().size(), 5);
        QVERIFY(c->finance());
        QCOMPARE(c->finance()->currency, QStringLiteral("TRY"));
        QCOMPARE(c->lowStock(), 2);
        QVERIFY(c->onboarding() && c->onboarding()->doneCount() > 0 && c->onboarding()->doneCount() < 6);
        QCOMPARE(c->announcements().size(), 2);
    }

    void aFailedFirstLoadThenTheRetry()
    {
        // The last argument limits the failure to one request, so the retry further down reaches
        // the normal answer.
        bo_.server().answerJson(kDashboard, 500, Json{{"success", false}, {"message", "server_error"}}, 1);
        DashboardController* c = controller();
        QVERIFY(c);
        QVERIFY(!c->data.get());
        QVERIFY(c->error.get());
        QVERIFY(!c->loading.get());
        const TaskOutcome<Done> retry = runTask(c->load());
        QVERIFY(retry.finished && !retry.error);
        QVERIFY(c->data.get());
        QVERIFY(!c->error.get());
        QCOMPARE(loads(), 2);
    }

    void aFailedReloadKeepsTheFigures()
    {
        DashboardController* c = controller();
        QVERIFY(c);
        // Holding the pointer keeps the old answer alive, so the later comparison proves that the
        // very same object is still in place, not an equal copy.
        const auto held = c->data.get();
        QVERIFY(held);
        QList<bool> loadingSeen;
        // The list is declared before the subscription because the listener writes to it by
        // reference and must be gone first.
        const Subscription sub = c->loading.listen([&loadingSeen](bool on) { loadingSeen << on; });
        bo_.server().answerJson(kDashboard, 500, Json{{"success", false}, {"message", "server_error"}}, 1);
        QVERIFY(runTask(c->load()).finished);
        QCOMPARE(c->data.get(), held);
        QVERIFY(c->error.get());
        // No placeholder came up while the answer was shown.
        QVERIFY(!loadingSeen.contains(true));
    }

    void offlineTheCachedCopyIsAnAnswer()
    {
        DashboardController* c = controller();
        QVERIFY(c);
        const qint64 pending = c->counts().value(QStringLiteral("pending"));
        // The first load has to succeed before this, as it leaves the copy that is read once the
        // connection gives no answer.
        bo_.server().closeWithoutAnswer(kDashboard);
        QVERIFY(runTask(c->load()).finished);
        QVERIFY(!c->error.get());
        QVERIFY(c->data.get()->offline);
        QCOMPARE(c->counts().value(QStringLiteral("pending")), pending);
        bo_.server().clearOverrides();
    }

    void aWriteElsewhereReloadsOnceAfterTheTick()
    {
        DashboardController* c = controller();
        QVERIFY(c);
        const qsizetype before = loads();
        // The write goes to another path and past the controller, so a reload can come only from
        // the change tick.
        const TaskOutcome<Json> write =
            runTask(ApiClient::I().post(QStringLiteral("hr"), Json{{"action", "punch"}, {"expect", "in"}}));
        QVERIFY(write.value);
        QVERIFY(bo_.settleWithTick());
        QTRY_COMPARE_WITH_TIMEOUT(loads(), before + 1, 3000);
        // A second tick is waited out to catch a surplus reload, which the wait for before + 1
        // could miss.
        QVERIFY(bo_.settleWithTick());
        QCOMPARE(loads(), before + 1);
        QCOMPARE(bo_.log().last(kDashboard).method, QByteArray("GET"));
    }

    void theNewerOfTwoOverlappingLoadsWins()
    {
        // The first answer is kept back until the second has been answered.
        ReplyOverride older;
        // The first request draws this answer with ready 1, and the next one draws ready 2. Each
        // serves once, so the order in which they are added matters.
        older.response = Envelope::ok(Json{{"counts", {{"ready", 1}}}});
        older.holdForLater = true;
        older.times = 1;
        bo_.server().addOverride(kDashboard, older);
        bo_.server().answerJson(kDashboard, 200, ok(Json{{"counts", {{"ready", 2}}}}), 1);
        // controller() cannot be used here: it waits for loading to end, while the first answer is
        // still held back.
        auto* c = Scoped::put<DashboardController>([] { return std::make_unique<DashboardController>(); });
        // The first request must have reached the server before the second load starts, or the two
        // answers could be swapped.
        QTRY_COMPARE_WITH_TIMEOUT(loads(), 1, 3000);
        const TaskOutcome<Done> newer = runTask(c->load());
        QVERIFY(newer.finished);
        QCOMPARE(c->counts().value(QStringLiteral("ready")), 2);
        QVERIFY(!c->loading.get());
        // Once the held answer has gone out and settled, ready must still be 2: the late answer
        // with 1 is discarded.
        QTRY_COMPARE_WITH_TIMEOUT(bo_.server().heldCount(), 0, 3000);
        QVERIFY(bo_.settle());
        QCOMPARE(c->counts().value(QStringLiteral("ready")), 2);
    }

    void dismissingAnAnnouncement()
    {
        bo_.server().answerJson(
            kDashboard, 200,
            ok(Json{{"announcements", Json::array({Json{{"id", 5}}, Json{{"id", 7}}, Json::object()})}}));
        DashboardController* c = controller();
        QVERIFY(c);
        QCOMPARE(idsOf(c->announcements()), (QList<qint64>{5, 7, 0}));
        // Dismissed on this computer meanwhile, by another run of the application.
        AppStorage::container().set(QStringLiteral("ann_hidden"), Json::array({3, 7, 9}));
        // The stored list is read again before the change: from 3, 7, 9 the old 7 is taken out and
        // added at the end. Ids dismissed elsewhere survive and 7 is not stored twice.
        c->hideAnn(7);
        QCOMPARE(AppStorage::annHidden(), (QList<qint64>{3, 9, 7}));
        QCOMPARE(idsOf(c->announcements()), (QList<qint64>{5, 0}));
        // An announcement without an id can be dismissed as well, and 0 is then stored like other
        // ids.
        c->hideAnn(0);
        QCOMPARE(idsOf(c->announcements()), QList<qint64>{5});

        // A new controller reads the stored list once: 7 stays away, 5 shows.
        QVERIFY(Scoped::remove<DashboardController>());
        DashboardController* fresh = controller();
        QVERIFY(fresh);
        QCOMPARE(fresh->hidden.get(), (QList<qint64>{3, 9, 7, 0}));
        QCOMPARE(idsOf(fresh->announcements()), QList<qint64>{5});
    }
};

// No widgets are made here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TstDashboardLogic)
#include "tst_dashboard_logic.moc"
