// Which screen a notification payload opens, and when it opens none.
#include "app/routes/notification_router.h"
#include "core/api/api_client.h"
#include "core/session/session_service.h"
#include "core/state/locator.h"
#include "core/storage/app_storage.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"
#include "tests/support/ui/stub_navigator.h"
#include "ui/nav/app_nav.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

// Each case hands a JSON payload to the router and reads the effect in up to four places: the top
// routes of the shell and root navigators, the calls noted in shellCalls_ and the links the
// launcher recorded.
class TstNotificationRouter : public QObject {
    Q_OBJECT

    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;
    std::unique_ptr<LauncherRegistry> reg_;
    std::unique_ptr<Navigator> root_;
    std::unique_ptr<Navigator> shell_;
    // One entry per callback, such as "section /repairs" or "go /products "parts"". The argument
    // is written as JSON, so a string keeps its quotes and a missing one reads null.
    QStringList shellCalls_;

    // Returns once the router's task has ended, so the caller can compare routes at once without
    // polling.
    void open(const QString& payload)
    {
        QVERIFY(runTask(NotificationRouter::open(Json::parse(payload.toStdString()))).finished);
    }

private Q_SLOTS:
    void init()
    {
        // Has to exist before the token is written further down, so that the token lands in this
        // test's own store.
        store_ = std::make_unique<TempStore>();
        bo_.reset();
        ApiClient::I().setApiBase(bo_.baseUrl().toString());
        ApiClient::I().setTimeouts({2000, 2000, 2000, 2000});
        reg_ = std::make_unique<LauncherRegistry>();
        Locator::put(std::make_unique<SessionService>(), {}, true);
        // Without a token the router drops the payload, so every test starts signed in.
        AppStorage::setToken(QStringLiteral("t0ken"));
        root_ = makeNavigator(true);
        root_->start(QStringLiteral("/app"));
        // Created under the id AppNav uses for the shell; the tests that destroy this navigator
        // show what happens when none is found.
        shell_ = makeNavigator(false, AppNav::kShellNavigatorId);
        shell_->start(QStringLiteral("/dashboard"));
        shellCalls_.clear();
        NotificationRouter::setShell(NotificationRouter::Shell{
            [this](const QString& section) { shellCalls_ << QStringLiteral("section ") + section; },
            [this](const QString& route, const Json& arg) {
                shellCalls_ << QStringLiteral("go ") + route + QLatin1Char(' ') + QString::fromStdString(arg.dump());
            }});
        // Bounds the wait for a missing shell to three rounds of 20 ms, about 60 ms, which keeps
        // the tests short.
        AppNav::setShellWait(3, std::chrono::milliseconds(20));
    }

    void cleanup()
    {
        // The callbacks capture this fixture and write to its list, so they are taken out before
        // anything else is torn down.
        NotificationRouter::setShell(std::nullopt);
        AppNav::setShellWait(0, {});
        shell_.reset();
        root_.reset();
        Locator::reset();
        reg_.reset();
        store_.reset();
    }

    void targets_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("route"); // the shell navigator's top route afterwards
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QStringList>("shell");
        // The id comes as the string "17" but is passed on as a number: the argument dumps as 17,
        // without quotes. The shell is also switched to the section of the repairs.
        QTest::newRow("repair 17") << "{\"go\":\"repair\",\"id\":\"17\",\"n_id\":\"3\"}"
                                   << "/repairs/detail"
                                   << "17" << QStringList{"section /repairs"};
        // Zero is no usable id. The target is known, so the list of notifications does not open
        // either and the shell stays where it was.
        QTest::newRow("repair 0") << "{\"go\":\"repair\",\"id\":0}"
                                  << "/dashboard"
                                  << "null" << QStringList{};
        // A number written with a fraction is not taken as an id, even though its value is whole.
        QTest::newRow("repair 12.0") << "{\"go\":\"repair\",\"id\":12.0}"
                                     << "/dashboard"
                                     << "null" << QStringList{};
        // The key "route" stands in when "go" is absent, and in the next row also when "go" is
        // null.
        QTest::newRow("route trading 5") << "{\"route\":\"trading\",\"id\":5}"
                                         << "/trading/detail"
                                         << "5" << QStringList{};
        QTest::newRow("go null, route used") << "{\"go\":null,\"route\":\"profile\"}"
                                             << "/settings/profile"
                                             << "null" << QStringList{};
        // Parts, expenses and reports go through the shell's go callback, so its navigator stays
        // on the dashboard and only the noted call changes.
        QTest::newRow("part") << "{\"go\":\"part\"}"
                              << "/dashboard"
                              << "null" << QStringList{"go /products \"parts\""};
        QTest::newRow("expenses") << "{\"go\":\"expenses\"}"
                                  << "/dashboard"
                                  << "null" << QStringList{"go /expenses null"};
        QTest::newRow("reports") << "{\"go\":\"reports\"}"
                                 << "/dashboard"
                                 << "null" << QStringList{"go /reports null"};
        // Target names are case sensitive: "Repair" is unknown, and unknown or absent targets end
        // at the list of notifications.
        QTest::newRow("unknown target") << "{\"go\":\"Repair\",\"id\":1}"
                                        << "/notifications"
                                        << "null" << QStringList{};
        QTest::newRow("empty payload") << "{}"
                                       << "/notifications"
                                       << "null" << QStringList{};
        QTest::newRow("ftp link") << "{\"go\":\"url\",\"url\":\"ftp://files.example.test/a\"}"
                                  << "/dashboard"
                                  << "null" << QStringList{};
    }
    void targets()
    {
        QFETCH(QString, payload);
        QFETCH(QString, route);
        QFETCH(QString, argument);
        QFETCH(QStringList, shell);
        open(payload);
        QCOMPARE(currentName(shell_.get()), route);
        // An absent argument dumps as null, which is what the rows without a detail page expect.
        QCOMPARE(QString::fromStdString(currentArguments(shell_.get()).dump()), argument);
        QCOMPARE(shellCalls_, shell);
        QCOMPARE(currentName(root_.get()), QStringLiteral("/app"));
        QVERIFY(reg_->launcher.calls.isEmpty());
    }

    void webLinksOpenOutside()
    {
        open(QString::fromUtf8("{\"go\":\"url\",\"url\":\"https://example.test/news\"}"));
        QCOMPARE(reg_->launcher.urls(), QStringList{QStringLiteral("https://example.test/news")});
        // Starting with "http" is not enough to be opened.
        open(QString::fromUtf8("{\"go\":\"url\",\"url\":\"httpx://example.test/\"}"));
        // The calls are not cleared in between, so the count of one is the first link and the
        // second added nothing.
        QCOMPARE(reg_->launcher.calls.size(), 1);
        QCOMPARE(currentName(shell_.get()), QStringLiteral("/dashboard"));
    }

    void updateOpensTheStoreOrTheList()
    {
        open(QString::fromUtf8("{\"go\":\"update\"}"));
        QCOMPARE(currentName(shell_.get()), QStringLiteral("/notifications"));
        QVERIFY(reg_->launcher.calls.isEmpty());

        // The shop's data changes between the two calls, so the second has to pick up the new
        // address instead of repeating the first result.
        bo_.shop().data()["store_urls"]["android"] = "https://store.example.test/tolvaren";
        open(QString::fromUtf8("{\"go\":\"update\"}"));
        QCOMPARE(reg_->launcher.urls(), QStringList{QStringLiteral("https://store.example.test/tolvaren")});
    }

    void withoutATokenThePayloadIsDropped()
    {
        // Undoes the token set in init(). With it, this payload would open the profile page.
        AppStorage::clearSession();
        open(QString::fromUtf8("{\"go\":\"profile\"}"));
        QCOMPARE(currentName(shell_.get()), QStringLiteral("/dashboard"));
        QCOMPARE(currentName(root_.get()), QStringLiteral("/app"));
    }

    void withoutAShellTheRootNavigatorIsUsed()
    {
        shell_.reset();
        QElapsedTimer waited;
        waited.start();
        open(QString::fromUtf8("{\"go\":\"profile\"}"));
        // Three rounds of 20 ms make 60 ms; 5 ms are allowed for timer inaccuracy, so at least 55
        // ms must pass before the root navigator is used.
        QVERIFY(waited.elapsed() >= 3 * 20 - 5);
        QCOMPARE(currentName(root_.get()), QStringLiteral("/settings/profile"));
    }

    void actsAsSoonAsTheShellIsMounted()
    {
        shell_.reset();
        // Allows up to 40 rounds of 25 ms, one second in all, far longer than the shell needs to
        // appear.
        AppNav::setShellWait(40, std::chrono::milliseconds(25));
        // Fires while open() is still waiting, so the shell turns up in the middle of the router's
        // task.
        QTimer::singleShot(100, this, [this] {
            shell_ = makeNavigator(false, AppNav::kShellNavigatorId);
            shell_->start(QStringLiteral("/dashboard"));
        });
        QElapsedTimer waited;
        waited.start();
        open(QString::fromUtf8("{\"go\":\"repair\",\"id\":\"8\"}"));
        // The shell appears after about 100 ms. Ending below 500 ms proves that the router went on
        // then and did not sit out the full second.
        QVERIFY(waited.elapsed() < 500);
        QCOMPARE(currentName(shell_.get()), QStringLiteral("/repairs/detail"));
        QCOMPARE(currentName(root_.get()), QStringLiteral("/app"));
    }
};

QTEST_MAIN(TstNotificationRouter)
#include "tst_notification_router.moc"
