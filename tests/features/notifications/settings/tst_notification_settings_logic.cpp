// The notification settings' controller against the test back office: what a save sends (the
// mutes in their order, locked types, the shop-wide rules only for those allowed, roles only
// once chosen), a failed save, the device switch, and the test notification's outcomes.
#include "core/data/scoped.h"
#include "core/push/push_service.h"
#include "core/state/locator.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/notifications/list/notifications_controller.h"
#include "features/notifications/settings/notification_settings_controller.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

// Drives the controller without its page. init signs in as admin and puts a push service in place,
// settings() then loads the controller, and the tests edit, run save() or test() to the end, and
// compare the posted body with the controller's own state.
class TstNotificationSettingsLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();
    // Not owned here: the locator holds the service, and cleanup drops this pointer before the
    // fixture is torn down.
    PushService* push_ = nullptr;

    // Loads the settings and waits until they have come. An empty type list counts as a failed
    // load and gives null. Anything the load should see, such as another user or changed shop
    // data, has to be set before this call.
    NotificationSettingsController* settings()
    {
        auto* c = Scoped::put<NotificationSettingsController>(
            [] { return std::make_unique<NotificationSettingsController>(); });
        const bool loaded = QTest::qWaitFor([c] { return !c->loading.get(); }, 5000) && bo_.settle();
        return loaded && !c->types.get().isEmpty() ? c : nullptr;
    }
    // The body of the latest call to the settings endpoint, so it is worth reading just after a
    // save has finished.
    Json posted() const { return bo_.log().last(QStringLiteral("notifications_settings")).body; }
    // Lets a test compare the full set of keys, so that an extra one fails as surely as a missing
    // one.
    static QStringList keysOf(const Json& object)
    {
        QStringList keys;
        for (const auto& [k, v] : object.items())
            keys << QString::fromStdString(k);
        return keys;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The tables come before the language is chosen, as the texts are taken from them; the
        // toast checks below expect English.
        Translation::instance().setTables(TextTables::languages(), &TextTables::bundledLanguage);
        Translation::instance().setLanguage(QStringLiteral("en"));
    }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        push_ = Locator::put(std::make_unique<PushService>(), {}, true);
        bo_.server().log().clear();
    }
    void cleanup()
    {
        // Outstanding work is let finish while the session and the push service still exist.
        QVERIFY(bo_.settleWithTick());
        push_ = nullptr;
        f_.tearDown();
    }

    void mutesGoInAnswerOrderThenAsMuted()
    {
        NotificationSettingsController* c = settings();
        QVERIFY(c);
        QVERIFY(c->canEditStore.get());
        // A locked type the user once muted: still listed, and sent back as it came.
        QCOMPARE(c->mute.get(), (QStringList{"security_login", "offer"}));
        // The second argument is "on", so false mutes. From security_login, offer the two new
        // mutes follow at the end; switching offer on takes it out, and muting it again puts it
        // last: security_login, low_stock, repair_new, offer.
        c->toggleMine(QStringLiteral("low_stock"), false);
        c->toggleMine(QStringLiteral("repair_new"), false);
        c->toggleMine(QStringLiteral("offer"), true);
        c->toggleMine(QStringLiteral("offer"), false);
        QVERIFY(c->dirty.get());
        QVERIFY(runTask(c->save()).finished);
        QCOMPARE(posted()["mute"], (Json{"security_login", "low_stock", "repair_new", "offer"}));
        // A successful save makes the edited values the new baseline, with the mutes kept in the
        // order sent.
        QVERIFY(!c->dirty.get());
        QCOMPARE(c->mute.get(), (QStringList{"security_login", "low_stock", "repair_new", "offer"}));
    }

    void rolesAreSentOnlyOnceTheRuleHasThem()
    {
        NotificationSettingsController* c = settings();
        QVERIFY(c);
        // saveValues() gives the body without sending it. A rule with no receivers chosen carries
        // no "roles" key at all, not an empty list.
        QCOMPARE(c->saveValues()["store"]["repair_overdue"], (Json{{"on", 0}}));
        c->toggleRole(QStringLiteral("repair_overdue"), QStringLiteral("technician"));
        c->setStore(QStringLiteral("repair_overdue"), "on", true);
        // Toggling works both ways: repair_overdue had no roles and gains technician, while
        // repair_new already had admin and loses it, leaving technician.
        c->toggleRole(QStringLiteral("repair_new"), QStringLiteral("admin"));
        QVERIFY(runTask(c->save()).finished);
        const Json store = posted()["store"];
        QCOMPARE(store["repair_overdue"], (Json{{"on", 1}, {"roles", {"technician"}}}));
        QCOMPARE(store["repair_new"], (Json{{"on", 1}, {"roles", {"technician"}}}));
        // A rule left untouched is sent as well, here with its "tech" flag and no roles.
        QCOMPARE(store["repair_assigned"], (Json{{"on", 1}, {"tech", 1}}));
    }

    void withoutTheShopsRulesOnlyMutesAreSent()
    {
        // Takes the place of init's admin, and has to happen before settings(), as the right to
        // edit the shop's rules is read for the signed-in user.
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        NotificationSettingsController* c = settings();
        QVERIFY(c);
        QVERIFY(!c->canEditStore.get());
        // The attempt must leave no trace: the body holds "mute" alone and the controller is not
        // left dirty.
        c->setStore(QStringLiteral("repair_new"), "on", false);
        QVERIFY(runTask(c->save()).finished);
        QCOMPARE(keysOf(posted()), QStringList{"mute"});
        QVERIFY(!c->dirty.get());
    }

    void aFailedSaveKeepsTheEdits()
    {
        NotificationSettingsController* c = settings();
        QVERIFY(c);
        RecordingNotices notices;
        // Set after settings() has loaded and before save(), so that the failure meets the save
        // and not the load.
        bo_.server().answerJson(QStringLiteral("notifications_settings"), 500,
                                Json{{"success", false}, {"message", "server_error"}}, 1);
        c->toggleMine(QStringLiteral("low_stock"), false);
        // The task still runs to its end on a refused save; the failure shows as a single error
        // notice.
        QVERIFY(runTask(c->save()).finished);
        QCOMPARE(notices.shown.size(), 1);
        QVERIFY(notices.shown[0].kind == Notices::Kind::Error);
        QVERIFY(c->dirty.get());
        QVERIFY(c->mute.get().contains(QStringLiteral("low_stock")));
        // The flag must drop after a failure too, otherwise the controller would look busy for
        // good.
        QVERIFY(!c->saving.get());
    }

    void theDeviceSwitchIsNoEdit()
    {
        NotificationSettingsController* c = settings();
        QVERIFY(c);
        QVERIFY(runTask(push_->onSignedIn()).finished);
        // The switch belongs to the push service and goes to the device endpoint at once, so it
        // must not count as an edit waiting for a save.
        QVERIFY(runTask(push_->setEnabled(false)).finished);
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().last(QStringLiteral("devices_register")).body["push_enabled"], Json(0));
        QVERIFY(!c->dirty.get());
    }

    // The "Sent!" text needs both a push server and at least one device; lacking either, the
    // notification is just said to be in the list.
    void aTestNotification_data()
    {
        QTest::addColumn<bool>("pushServer");
        QTest::addColumn<int>("devices");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no push on the service") << false << 1 << "Added to your notifications list";
        QTest::newRow("pushed to two computers") << true << 2 << "Sent! It should pop up in a few seconds";
        QTest::newRow("push but no device") << true << 0 << "Added to your notifications list";
    }
    void aTestNotification()
    {
        QFETCH(bool, pushServer);
        QFETCH(int, devices);
        QFETCH(QString, toast);
        // Has to precede settings(): loading is what carries this value into the push service, as
        // the comparison below shows.
        bo_.shop().data()["notification_settings"]["push_server"] = pushServer;
        // Adds pc0, pc1 and so on for user 1; with a count of 0 the loop adds none.
        for (int i = 0; i < devices; ++i)
            bo_.shop().data()["devices"]["pc" + std::to_string(i)] = Json{{"user_id", 1}, {"push_enabled", 1}};
        NotificationSettingsController* c = settings();
        QVERIFY(c);
        QCOMPARE(push_->pushServer.get(), pushServer);
        // Loaded fully before the count is taken, so that its own first fetch is not mistaken for
        // the refresh after the test notification.
        auto* inbox = Scoped::put<NotificationsController>([] { return std::make_unique<NotificationsController>(); });
        QVERIFY(QTest::qWaitFor([inbox] { return !inbox->loading.get(); }, 5000) && bo_.settle());
        const qsizetype lists = bo_.log().count(QStringLiteral("notifications_list"));
        RecordingNotices notices;
        QVERIFY(runTask(c->test()).finished);
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown[0].text, toast);
        QVERIFY(!c->testing.get());
        // The inbox follows with the new notification.
        QTRY_COMPARE(bo_.log().count(QStringLiteral("notifications_list")), lists + 1);
        // A request is logged before its answer has filled the list, so the items are read after
        // settling. The newest comes first, at index 0.
        QVERIFY(bo_.settle());
        QCOMPARE(JsonRead::str(inbox->items.at(0), "type"), QStringLiteral("test"));
    }
};

// No widgets are made here, so the core application without a GUI is enough.
QTEST_GUILESS_MAIN(TstNotificationSettingsLogic)
#include "tst_notification_settings_logic.moc"
