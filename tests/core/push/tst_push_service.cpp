// Notification polling against the test back office: registration, the first and later polls,
// the toasts and counters, opening a clicked toast, and the sign-out.
#include "app/routes/notification_router.h"
#include "core/api/api_client.h"
#include "core/push/freedesktop_notifier.h"
#include "core/push/push_service.h"
#include "core/session/device_identity.h"
#include "core/session/session_service.h"
#include "core/state/locator.h"
#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "core/utils/json_read.h"
#include "tests/core/push/recording_notifier.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"
#include "tests/support/ui/stub_navigator.h"
#include "ui/nav/app_nav.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

// Runs the push service against a test back office, with a recording notifier in place of the
// desktop. A test adds notifications to the shop's data, triggers a poll by a return to the active
// state, waits until the answer has been applied, then reads the log of toasts and the service's
// counters. The order matters: init puts the session in the Locator first, startPush adds the
// service, and shellReady signs it in and takes the first poll. What that poll finds is old;
// toasts come from later ones.
class TstPushService : public QObject {
    Q_OBJECT

    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;
    // Shared with the notifier, so its counts stay readable after Locator::reset has dropped the
    // service.
    std::shared_ptr<NotifierLog> log_;
    SessionService* session_ = nullptr;
    // Held by the Locator, not by the fixture; not to be used after Locator::reset until startPush
    // has set it anew.
    PushService* push_ = nullptr;
    std::unique_ptr<Navigator> shellNav_;
    int nextId_ = 100;

    // An id of 0 asks for the next number, so the first one added in a test is 101. Tests rely on
    // these numbers for sinceId and toast ids.
    void addNotification(const QString& title, Json data = Json::object(), qint64 id = 0)
    {
        Json& list = bo_.shop().data()["notifications"];
        if (!list.is_array())
            list = Json::array();
        list.push_back({{"id", id ? id : ++nextId_},
                        {"title", title.toStdString()},
                        {"body", "b"},
                        {"data", data},
                        {"read", false}});
    }

    void startPush()
    {
        push_ = Locator::put(std::make_unique<PushService>(std::make_unique<RecordingNotifier>(log_)), {}, true);
        // As the start-up connects it.
        push_->setOpener(&NotificationRouter::open);
    }

    // What the shell controller does once the signed-in shell is ready.
    void shellReady()
    {
        // The first poll is waited for here, so anything added before this call counts as already
        // known and anything added after it as news.
        push_->onShellReady();
        QVERIFY(runTask(push_->onSignedIn()).finished);
        QVERIFY(waitForPoll());
    }

    // Until the log holds `count` polls and every answer has been taken in.
    bool waitForPoll(int count = 1)
    {
        // The count is a total since the log was reset, not a number of new polls; a caller that
        // wants a further poll adds it to an earlier count.
        return QTest::qWaitFor([&] { return bo_.log().count(QStringLiteral("notifications_unread")) >= count; }, 5000)
               && bo_.settle();
    }

    // A resume checks at once; gives when its answer has been applied.
    void pollAgain()
    {
        // Taken before the trigger; read afterwards, it could include the new poll already, and
        // the wait would then look for one that never comes.
        const qsizetype before = bo_.log().count(QStringLiteral("notifications_unread"));
        push_->didChangeAppLifecycleState(Qt::ApplicationActive);
        QVERIFY(waitForPoll(int(before) + 1));
    }

private Q_SLOTS:
    void init()
    {
        store_ = std::make_unique<TempStore>();
        bo_.reset();
        // These cases count only the notifications they add themselves.
        bo_.shop().data()["notifications"] = Json::array();
        ApiClient::I().setApiBase(bo_.baseUrl().toString());
        ApiClient::I().setTimeouts({2000, 2000, 2000, 2000});
        log_ = std::make_shared<NotifierLog>();
        nextId_ = 100;
        session_ = Locator::put(std::make_unique<SessionService>(), {}, true);
        AppStorage::setToken(bo_.tokenFor(QStringLiteral("admin")));
        AppNav::setShellWait(2, std::chrono::milliseconds(10));
        shellNav_ = makeNavigator(false, AppNav::kShellNavigatorId);
        // Tests take a current route that is still /dashboard as proof that no toast was opened.
        shellNav_->start(QStringLiteral("/dashboard"));
    }

    void cleanup()
    {
        shellNav_.reset();
        Locator::reset();
        AppNav::setShellWait(0, {});
        store_.reset();
        push_ = nullptr;
    }

    void registrationRecordInItsOrder()
    {
        startPush();
        QCOMPARE(log_->identity.appId, QStringLiteral("Tolvaren.App"));
        QCOMPARE(log_->identity.appName, QStringLiteral("Tolvaren"));
        addNotification(QStringLiteral("old"));
        shellReady();
        const Json body = bo_.log().last(QStringLiteral("devices_register")).body;
        QStringList keys;
        // Collected in the order the object holds them, so the list below checks the order of the
        // fields as well as their names.
        for (const auto& [k, v] : body.items())
            keys << QString::fromStdString(k);
        QCOMPARE(keys, (QStringList{"installation_id", "platform", "client", "model", "os_version", "app_version",
                                    "lang", "tz", "push_token", "push_provider", "push_enabled"}));
        QCOMPARE(JsonRead::str(body, "installation_id"), DeviceIdentity::installationId());
        QCOMPARE(JsonRead::str(body, "platform"), QStringLiteral("windows"));
        QCOMPARE(JsonRead::str(body, "client"), QStringLiteral("windows_app"));
        QCOMPARE(JsonRead::str(body, "app_version"), QStringLiteral("2.1.2"));
        QCOMPARE(JsonRead::str(body, "push_provider"), QStringLiteral("poll"));
        QVERIFY(body["push_enabled"] == Json(1));
        QCOMPARE(JsonRead::str(body, "os_version"), JsonRead::str(body, "os_version").trimmed());
        // The unread count of the registration answer, then of the poll.
        QCOMPARE(push_->unread.get(), 1);
    }

    void installationIdIsKeptOrReplaced()
    {
        // Twenty characters are kept as they are, while the fifteen below are too short and get
        // replaced.
        AppStorage::container().set(QStringLiteral("installation_id"), "abcdefghij0123456789");
        QCOMPARE(DeviceIdentity::installationId(), QStringLiteral("abcdefghij0123456789"));
        AppStorage::container().set(QStringLiteral("installation_id"), "abcdefghij01234");
        const QString fresh = DeviceIdentity::installationId();
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(fresh).hasMatch());
        // A second call must give the same id, which shows that the new one was kept and is not
        // made afresh each time.
        QCOMPARE(DeviceIdentity::installationId(), fresh);
        QCOMPARE(DeviceIdentity::labelOf(Json{{"client", "windows_app"}, {"model", "DESK-7"}}),
                 QStringLiteral("Windows · DESK-7"));
        QCOMPARE(DeviceIdentity::labelOf(Json{{"client", "other"}, {"platform", "web"}}), QStringLiteral("web"));
    }

    void firstPollIsNotNewsLaterOnesAre()
    {
        startPush();
        addNotification(QStringLiteral("already there"));
        addNotification(QStringLiteral("also there"));
        shellReady();
        QVERIFY(log_->toasts.isEmpty());
        // Both entries, 101 and 102, are unread, but the first poll raises neither toast nor
        // refresh; it just moves the last seen id to 102.
        QCOMPARE(push_->sinceId(), 102);
        QCOMPARE(push_->refreshTick.get(), 0);
        QVERIFY(bo_.log().last(QStringLiteral("notifications_unread")).query["since_id"] == Json("0"));

        addNotification(QStringLiteral("first new"), Json{{"go", "repair"}, {"id", "17"}});
        addNotification(QStringLiteral("second new"));
        addNotification(QStringLiteral("third new"));
        pollAgain();
        QVERIFY(bo_.log().last(QStringLiteral("notifications_unread")).query["since_id"] == Json("102"));
        QCOMPARE(log_->toasts.size(), 3);
        // Newest last.
        QCOMPARE(log_->toasts[0].title, QStringLiteral("first new"));
        QCOMPARE(log_->toasts[2].title, QStringLiteral("third new"));
        QCOMPARE(log_->toasts[0].id, 103);
        const Json payload = Json::parse(log_->toasts[0].payload.toStdString());
        // The payload is the notification's own data plus its id as text, under n_id.
        QVERIFY(payload == (Json{{"go", "repair"}, {"id", "17"}, {"n_id", "103"}}));
        // One tick for the poll, not one for each of its three toasts.
        QCOMPARE(push_->refreshTick.get(), 1);
        QCOMPARE(push_->sinceId(), 105);
        QCOMPARE(push_->unread.get(), 5);

        // Nothing new, same count: nothing changes. A notification read elsewhere: one refresh.
        pollAgain();
        QCOMPARE(log_->toasts.size(), 3);
        QCOMPARE(push_->refreshTick.get(), 1);
        // One of the five is marked read at the back office, so the count falls to 4. That change
        // alone causes a refresh, without a toast.
        bo_.shop().data()["notifications"][0]["read"] = true;
        pollAgain();
        QCOMPARE(push_->unread.get(), 4);
        QCOMPARE(push_->refreshTick.get(), 2);
        QCOMPARE(log_->toasts.size(), 3);
    }

    void toastIdsAndPayloadIds()
    {
        startPush();
        addNotification(QStringLiteral("seen"));
        shellReady();
        QCOMPARE(push_->sinceId(), 101);
        // Four entries the service must sort out: the last is no object and is skipped. Toasts
        // come in reverse order of this list, so the big id is shown first and "x" last.
        const Json latest =
            Json::array({Json{{"id", "x"}}, Json{{"id", "42"}, {"data", 5}}, Json{{"id", 2147483650LL}}, "junk"});
        // The last id is 2^31 + 2, too big for the int of a toast, and its low 31 bits leave 2.
        bo_.server().answerJson(QStringLiteral("notifications_unread"), 200,
                                Json{{"success", true}, {"unread", 3}, {"last_id", 2147483650LL}, {"latest", latest}});
        pollAgain();
        QCOMPARE(log_->toasts.size(), 3);
        // The toast id keeps the low 31 bits; the payload keeps the whole id.
        QCOMPARE(log_->toasts[0].id, 2);
        QVERIFY(Json::parse(log_->toasts[0].payload.toStdString())["n_id"] == Json("2147483650"));
        QCOMPARE(log_->toasts[1].id, 42);
        // The data here is the number 5, not an object, so nothing of it is kept.
        QVERIFY(Json::parse(log_->toasts[1].payload.toStdString()) == (Json{{"n_id", "42"}}));
        // An id that is not a number counts as 0.
        QCOMPARE(log_->toasts[2].id, 0);
        QVERIFY(Json::parse(log_->toasts[2].payload.toStdString())["n_id"] == Json("0"));
        QCOMPARE(push_->sinceId(), 2147483650LL);
    }

    void switchedOffNoToastsButCountsGoOn()
    {
        startPush();
        shellReady();
        // Switching off registers again with 0, stores false and stops the toasts, but polling
        // goes on, as the unread count below shows.
        QVERIFY(runTask(push_->setEnabled(false)).finished);
        QVERIFY(bo_.log().last(QStringLiteral("devices_register")).body["push_enabled"] == Json(0));
        QVERIFY(AppStorage::container().get(QStringLiteral("push_enabled")) == std::optional<Json>(false));
        addNotification(QStringLiteral("seen"));
        pollAgain();
        // Added after a poll has already taken in another entry, so with toasts on this one would
        // be shown.
        addNotification(QStringLiteral("quiet"));
        pollAgain();
        QVERIFY(log_->toasts.isEmpty());
        QCOMPARE(push_->unread.get(), 2);

        // Read again at the next start.
        Locator::reset();
        session_ = Locator::put(std::make_unique<SessionService>(), {}, true);
        startPush();
        QCOMPARE(push_->enabled.get(), false);
    }

    void onlyOnePollAtATime()
    {
        startPush();
        shellReady();
        const qsizetype before = bo_.log().count(QStringLiteral("notifications_unread"));
        bo_.server().delay(QStringLiteral("notifications_unread"), 300);
        for (int i = 0; i < 4; ++i)
            push_->didChangeAppLifecycleState(Qt::ApplicationActive);
        // A pause, not a wait: shorter than the answer's delay, and long enough for every check
        // asked to have reached the back office.
        QTest::qWait(150);
        QCOMPARE(bo_.server().pendingCount(), 1);
        // The checks asked for meanwhile run once, after the first.
        const bool second = waitForPoll(int(before) + 2);
        QVERIFY2(second, qPrintable(QStringLiteral("%1 polls, %2 pending")
                                        .arg(bo_.log().count(QStringLiteral("notifications_unread")))
                                        .arg(bo_.server().pendingCount())));
        QVERIFY(bo_.settle());
        // One poll was under way and the three checks asked for during it fold into one more: 2 in
        // all, not 4.
        QCOMPARE(bo_.log().count(QStringLiteral("notifications_unread")), before + 2);
    }

    void aClickedToastOpensItsScreen()
    {
        startPush();
        shellReady();
        QVERIFY(log_->onClick);
        const qsizetype polls = bo_.log().count(QStringLiteral("notifications_unread"));
        log_->onClick(QString::fromUtf8(R"({"go":"repair","id":"17","n_id":"5"})"));
        QTRY_COMPARE(currentName(shellNav_.get()), QStringLiteral("/repairs/detail"));
        // The id comes as text in the payload and must reach the screen as the number 17.
        QVERIFY(currentArguments(shellNav_.get()) == Json(17));
        // An opened notification is followed by a check.
        QVERIFY(waitForPoll(int(polls) + 1));
    }

    void aClickWhileSignedOutWaitsForTheNextShell()
    {
        startPush();
        // No shell is ready yet, so the service has to keep the payload until shellReady.
        log_->onClick(QString::fromUtf8(R"({"go":"profile"})"));
        QTest::qWait(50);
        QCOMPARE(currentName(shellNav_.get()), QStringLiteral("/dashboard"));
        QElapsedTimer since;
        since.start();
        shellReady();
        QTRY_COMPARE(currentName(shellNav_.get()), QStringLiteral("/settings/profile"));
        // The clock started before the shell was ready, so the delay lies within the measured
        // time; 20 ms allow for a timer that fires early.
        QVERIFY(since.elapsed() >= PushService::kOpenDelayMs - 20);
    }

    void signOutDropsTheWaitingToast()
    {
        startPush();
        addNotification(QStringLiteral("n"));
        // Clicked before the shell was ready: it waits...
        log_->onClick(QString::fromUtf8(R"({"go":"profile"})"));
        // ...but the account signs out first, and the next one must not see it.
        QVERIFY(runTask(session_->logout()).finished);
        QVERIFY(log_->cancelAllCalls >= 1);

        // A fresh token stands for the next sign-in, whose shell would open the click if it were
        // still kept.
        AppStorage::setToken(bo_.tokenFor(QStringLiteral("admin")));
        shellReady();
        // A pause, not a wait: past the delay after which a waiting click would open its screen.
        QTest::qWait(PushService::kOpenDelayMs + 200);
        QCOMPARE(currentName(shellNav_.get()), QStringLiteral("/dashboard"));
    }

    void signOutEndsPolling()
    {
        startPush();
        addNotification(QStringLiteral("n"));
        shellReady();
        QCOMPARE(push_->unread.get(), 1);
        QVERIFY(push_->sinceId() > 0);
        QVERIFY(runTask(session_->logout()).finished);
        QCOMPARE(push_->unread.get(), 0);
        QCOMPARE(push_->sinceId(), 0);
        const qsizetype polls = bo_.log().count(QStringLiteral("notifications_unread"));
        // With the service signed out, the trigger that normally starts a poll must send nothing;
        // the count stays the same once requests have settled.
        push_->didChangeAppLifecycleState(Qt::ApplicationActive);
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(QStringLiteral("notifications_unread")), polls);
    }

    void aPollAnsweredAfterSignOutIsDropped()
    {
        startPush();
        shellReady();
        bo_.server().delay(QStringLiteral("notifications_unread"), 300);
        addNotification(QStringLiteral("n"));
        const qsizetype polls = bo_.log().count(QStringLiteral("notifications_unread"));
        // Triggered directly, since pollAgain would wait for the answer and the sign-out has to
        // come before it.
        push_->didChangeAppLifecycleState(Qt::ApplicationActive);
        // Signed out while the poll's answer is on its way.
        QTRY_COMPARE(bo_.log().count(QStringLiteral("notifications_unread")), polls + 1);
        push_->onSignedOut();
        QVERIFY(bo_.settle());
        // The late answer has one unread notification to report; applying it would bring back the
        // former account's count, so both values must stay 0.
        QCOMPARE(push_->unread.get(), 0);
        QCOMPARE(push_->sinceId(), 0);
    }

    void toastsUnavailableLeavesPollingWorking()
    {
        // Start-up tries twice, so two failures use up both attempts and localReady stays false.
        log_->failInitialise = 2;
        startPush();
        QCOMPARE(log_->initialiseCalls, 2);
        QVERIFY(!push_->localReady());
        addNotification(QStringLiteral("seen"));
        shellReady();
        addNotification(QStringLiteral("new"));
        pollAgain();
        QVERIFY(log_->toasts.isEmpty());
        QCOMPARE(push_->unread.get(), 2);

        // With one failure the second attempt succeeds. The Locator is emptied so that a new
        // service goes through start-up again.
        log_->failInitialise = 1;
        Locator::reset();
        session_ = Locator::put(std::make_unique<SessionService>(), {}, true);
        startPush();
        QVERIFY(push_->localReady());
    }

    void withoutASessionBusToastsAreUnavailable()
    {
        const QDBusConnection none =
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("tv-no-bus"));
        FreedesktopNotifier notifier(none);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, notifier.initialise({}, {}));
        // Not initialised: showing fails instead of calling nobody.
        QVERIFY(runTask(notifier.show(1, {}, {}, {})).error);
        QDBusConnection::disconnectFromBus(QStringLiteral("tv-no-bus"));
    }
};

QTEST_MAIN(TstPushService)
#include "tst_push_service.moc"
