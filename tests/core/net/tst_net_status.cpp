// The online flag from the system's connectivity and from API outcomes, and the short
// "back online" flag.
#include "core/api/api_client.h"
#include "core/net/net_status.h"
#include "core/platform/connectivity_plugin.h"
#include "core/state/locator.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QTest>

// Lets addColumn and QFETCH carry the vector in a test row. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(std::vector<ConnectivityPlugin::Connection>)

namespace {

using Connection = ConnectivityPlugin::Connection;

// A connectivity source driven by the test: check() answers with whatever is in now, and report()
// plays a change coming from the system. It holds one listener at a time.
class FakeConnectivity : public ConnectivityPlugin {
public:
    // No value plays a system without a connectivity service, which is different from an empty
    // list of connections.
    std::optional<std::vector<Connection>> now{std::vector<Connection>{Connection::Wifi}};
    Listener listener;
    int subscribed = 0;
    int unsubscribed = 0;

    std::optional<std::vector<Connection>> check() override { return now; }
    int subscribe(Listener l) override
    {
        listener = std::move(l);
        // The running count doubles as the subscription id, so the first subscriber gets 1.
        return ++subscribed;
    }
    void unsubscribe(int) override
    {
        ++unsubscribed;
        // Dropping the listener makes later reports reach nobody, which the test of close() relies
        // on.
        listener = nullptr;
    }
    void report(std::vector<Connection> kinds)
    {
        // The listener is empty before subscribe() and again after unsubscribe().
        if (listener)
            listener(kinds);
    }
};

} // namespace

class TstNetStatus : public QObject {
    Q_OBJECT

private:
    static constexpr int kRestoredMs = 200;

    // The short window is set before init(), so it already applies to whatever init() starts. The
    // plugin is handed over as a raw pointer: the callers declare it before the returned object,
    // so it is destroyed after it.
    std::unique_ptr<NetStatus> make(FakeConnectivity* c)
    {
        auto s = std::make_unique<NetStatus>(c);
        s->setRestoredMs(kRestoredMs);
        s->init();
        return s;
    }

private Q_SLOTS:
    void startsFromTheSystemReport_data()
    {
        QTest::addColumn<std::vector<Connection>>("kinds");
        QTest::addColumn<bool>("online");
        QTest::newRow("wifi") << std::vector<Connection>{Connection::Wifi} << true;
        QTest::newRow("none") << std::vector<Connection>{Connection::None} << false;
        // One usable connection is enough, even when None is listed beside it.
        QTest::newRow("none and ethernet") << std::vector<Connection>{Connection::None, Connection::Ethernet} << true;
        // An empty list means offline, while a missing list, tested below, leaves the flag online.
        QTest::newRow("empty report") << std::vector<Connection>{} << false;
    }

    void startsFromTheSystemReport()
    {
        QFETCH(std::vector<Connection>, kinds);
        QFETCH(bool, online);
        FakeConnectivity c;
        c.now = kinds;
        auto s = make(&c);
        QCOMPARE(s->online.get(), online);
        QCOMPARE(s->justRestored.get(), false);
    }

    void withoutAConnectivityServiceStaysOnline()
    {
        FakeConnectivity c;
        c.now = std::nullopt;
        auto s = make(&c);
        QVERIFY(s->online.get());
        NetStatus alone; // no plugin registered at all
        alone.init();
        QVERIFY(alone.online.get());
    }

    void theLatestReportWins()
    {
        FakeConnectivity c;
        auto s = make(&c);
        // The system still says Wifi here, yet the failed API call takes the flag down: neither
        // source outranks the other, the last one to speak decides.
        s->apiUnreachable();
        QVERIFY(!s->online.get());
        c.report({Connection::Ethernet});
        QVERIFY(s->online.get());
        c.report({Connection::None});
        QVERIFY(!s->online.get());
        s->apiReached();
        QVERIFY(s->online.get());
    }

    void comingBackRaisesJustRestoredForAWhile()
    {
        FakeConnectivity c;
        auto s = make(&c);
        s->apiReached(); // already online: nothing to restore
        QVERIFY(!s->justRestored.get());

        // justRestored needs a change from offline to online, so the flag is taken down first.
        s->apiUnreachable();
        s->apiReached();
        QVERIFY(s->justRestored.get());
        QTest::qWait(kRestoredMs / 2);
        s->apiUnreachable(); // again within the window: the time starts over
        s->apiReached();
        // With a window of 200 ms, 100 ms passed before the second return and 150 ms pass after
        // it. At 250 ms the first window would be over, but the second still has about 50 ms left,
        // so the flag must still be up.
        QTest::qWait(kRestoredMs * 3 / 4);
        QVERIFY(s->justRestored.get());
        QTRY_VERIFY_WITH_TIMEOUT(!s->justRestored.get(), kRestoredMs * 2);
    }

    void closeEndsTheSubscription()
    {
        FakeConnectivity c;
        auto s = make(&c);
        QCOMPARE(c.subscribed, 1);
        // Going down and up starts the restore timer, so that close() has a running one to cancel.
        s->apiUnreachable();
        s->apiReached();
        s->close();
        QCOMPARE(c.unsubscribed, 1);
        c.report({Connection::None});
        QVERIFY(s->online.get());
        // 250 ms, longer than the window of 200 ms, so a timer still running would have lowered
        // the flag by now.
        QTest::qWait(kRestoredMs + 50);
        QVERIFY(s->justRestored.get()); // the restore timer was cancelled with it
    }

    void apiOutcomesReachTheRegisteredService()
    {
        TempStore store;
        BackofficeFixture bo;
        ApiClient& api = ApiClient::I();
        api.setApiBase(bo.baseUrl().toString());
        api.setTimeouts({2000, 2000, 2000, 2000});
        FakeConnectivity c;
        // Registered in the Locator, where the API client's outcomes reach it. The Locator owns
        // the object, so s is valid only until the reset at the end.
        NetStatus* s = Locator::put(std::make_unique<NetStatus>(&c), {}, true);
        s->setRestoredMs(kRestoredMs);

        // Every attempt closed: the HTTP stack retries a request once on a dropped connection.
        bo.server().closeWithoutAnswer(QStringLiteral("ping"));
        runTask(api.get(QStringLiteral("ping")));
        QVERIFY(!s->online.get());
        // Lifts the forced closing, so that the next ping can be given an answer of its own.
        bo.server().clearOverrides();

        bo.server().answerJson(QStringLiteral("ping"), 500, Json{{"message", "x"}}, 1);
        runTask(api.get(QStringLiteral("ping"))); // a service error says nothing about reachability
        // The flag is still down from the closed ping, so an error answer counted as contact would
        // show up here.
        QVERIFY(!s->online.get());

        bo.server().closeWithoutAnswer(QStringLiteral("auth_logout"));
        runTask(api.post(QStringLiteral("auth_logout"))); // only GETs report
        bo.server().clearOverrides();
        QVERIFY(!s->online.get());
        QVERIFY(runTask(api.get(QStringLiteral("ping"))).value);
        QVERIFY(s->online.get());
        QVERIFY(s->justRestored.get());
        // The service holds a pointer to the local c and has to go before c does.
        Locator::reset();
    }
};

QTEST_MAIN(TstNetStatus)
#include "tst_net_status.moc"
