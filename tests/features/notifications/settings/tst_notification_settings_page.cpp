// The notification settings page in the signed-in shell against the test back office: a locked
// type, the device switch that is no edit, a receiver chip and the save, a language switch with
// edits held, and the pictures for the gallery.
#include "core/push/push_service.h"
#include "core/state/locator.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/notifications/settings/notification_settings_controller.h"
#include "features/notifications/settings/notification_settings_page.h"
#include "tests/support/app/shell_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/nav/navigator.h"

#include <QtTest/QtTest>

// Works through real switches and chips, found by object name. Editing rebuilds parts of the page,
// so a widget is looked up again after a change instead of being kept, and the controller, save
// bar and request log are checked together.
class TstNotificationSettingsPage : public QObject {
    Q_OBJECT

    ShellFixture f_;
    BackofficeFixture& bo_ = f_.signedIn().bo();

    NotificationSettingsPage* open(int width = 1100, int height = 800)
    {
        auto* page = f_.openSection<NotificationSettingsPage>(QStringLiteral("/settings/notifications"), width, height);
        // The switch for "offer" serves as the sign that the loaded types have been turned into
        // widgets; the page by itself exists earlier.
        const bool ready =
            page
            && QTest::qWaitFor([&] { return find<ToggleSwitch>(page, QStringLiteral("mine_offer")) != nullptr; }, 5000);
        return ready && bo_.settle() ? page : nullptr;
    }
    // The one shown: a rebuilt section's old widgets linger hidden until deleted.
    template <class W>
    static W* find(NotificationSettingsPage* page, const QString& name)
    {
        // isVisibleTo asks whether the widget would show if the page did, so a section hidden
        // inside the page is skipped even when its widgets still carry the same names.
        for (W* w : page->content()->findChildren<W*>(name)) {
            if (w->isVisibleTo(page))
                return w;
        }
        return nullptr;
    }

    // A missing chip counts as not chosen, which lets QTRY_VERIFY poll this while the chips are
    // being rebuilt.
    static bool chosen(NotificationSettingsPage* page, const QString& name)
    {
        auto* chip = find<ChoiceChip>(page, name);
        return chip && chip->isSelected();
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signedIn().signIn(QStringLiteral("admin")));
        // Put in place before the page is opened, as the device switch shows and changes this
        // service's state.
        Locator::put(std::make_unique<PushService>());
        bo_.server().log().clear();
    }
    void cleanup() { f_.tearDown(); }

    void aLockedMutedTypeShowsOnAndCannotChange()
    {
        NotificationSettingsPage* page = open();
        QVERIFY(page);
        auto* locked = find<ToggleSwitch>(page, QStringLiteral("mine_security_login"));
        QVERIFY(locked);
        // security_login is in the user's stored mutes, yet being locked it shows as on; offer is
        // muted without a lock, so it shows as off and can be changed.
        QVERIFY(locked->isChecked());
        QVERIFY(!locked->isEnabled());
        auto* offer = find<ToggleSwitch>(page, QStringLiteral("mine_offer"));
        QVERIFY(!offer->isChecked());
        QVERIFY(offer->isEnabled());
        // Showing a locked mute as on must not count as a change by itself.
        QVERIFY(!page->saveBar()->isVisible());
    }

    void theDeviceSwitchNeverShowsTheSaveBar()
    {
        NotificationSettingsPage* page = open();
        QVERIFY(page);
        page_test::click(find<ToggleSwitch>(page, QStringLiteral("notifDeviceSwitch")));
        // Waiting for two registrations keeps the body read below from being that of the first.
        QTRY_VERIFY(bo_.log().count(QStringLiteral("devices_register")) >= 2);
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().last(QStringLiteral("devices_register")).body["push_enabled"], Json(0));
        QVERIFY(!PushService::I()->enabled.get());
        QVERIFY(!page->saveBar()->isVisible());
        QVERIFY(!page->controller().dirty.get());
    }

    void aReceiverChipThenSave()
    {
        NotificationSettingsPage* page = open();
        QVERIFY(page);
        // No technician chip on a type that has none; the one that has it starts chosen.
        QVERIFY(!find<ChoiceChip>(page, QStringLiteral("tech_repair_new")));
        QVERIFY(chosen(page, QStringLiteral("tech_repair_ready")));
        auto* cashier = find<ChoiceChip>(page, QStringLiteral("role_repair_new_cashier"));
        QVERIFY(cashier && !cashier->isSelected());
        page_test::click(cashier);
        // Looked up by name again, because the click may replace the chip that `cashier` points
        // to.
        QTRY_VERIFY(chosen(page, QStringLiteral("role_repair_new_cashier")));
        QTRY_VERIFY(page->saveBar()->isVisible());
        page_test::click(page->saveButton());
        // Loading and saving use the same endpoint: the first call is the load, so the second is
        // the save.
        QTRY_VERIFY(bo_.log().count(QStringLiteral("notifications_settings")) >= 2);
        QVERIFY(bo_.settle());
        const Json body = bo_.log().last(QStringLiteral("notifications_settings")).body;
        // The clicked role is added behind the stored ones: admin, technician, then cashier.
        QCOMPARE(body["store"]["repair_new"], (Json{{"on", 1}, {"roles", {"admin", "technician", "cashier"}}}));
        // The mutes were not touched, and the locked one is still sent back instead of being
        // dropped for showing as on.
        QCOMPARE(body["mute"], (Json{"security_login", "offer"}));
        // The bar goes once the save has been answered and the edits are no longer pending, hence
        // the retry.
        QTRY_VERIFY(!page->saveBar()->isVisible());
        // Switching a shop-wide type off takes its receivers away.
        page_test::click(find<ToggleSwitch>(page, QStringLiteral("storeSwitch_repair_new")));
        QTRY_VERIFY(!find<ChoiceChip>(page, QStringLiteral("role_repair_new_admin")));
    }

    void aLanguageSwitchKeepsTheEdits()
    {
        NotificationSettingsPage* page = open();
        QVERIFY(page);
        page_test::click(find<ToggleSwitch>(page, QStringLiteral("mine_low_stock")));
        // Ensures that there is an unsaved edit before the language changes.
        QTRY_VERIFY(page->saveBar()->isVisible());
        Translation::instance().setLanguage(QStringLiteral("ar"));
        // The changed label shows that the new language has reached the page.
        QTRY_VERIFY(page->saveButton()->label() == tx(QStringLiteral("common.save")));
        QVERIFY(page->saveButton()->label() != QLatin1String("Save"));
        // The switches are rebuilt with new texts, so the test waits for the new one and reads its
        // state from there: still off, as edited.
        QTRY_VERIFY(find<ToggleSwitch>(page, QStringLiteral("mine_low_stock")));
        QVERIFY(!find<ToggleSwitch>(page, QStringLiteral("mine_low_stock"))->isChecked());
        QVERIFY(page->saveBar()->isVisible());
        Translation::instance().setLanguage(QStringLiteral("en"));
        // Checked after the second switch too: neither language change may save or drop the edit.
        QVERIFY(page->controller().dirty.get());
    }

    void gallery()
    {
        page_test::renderGallery(
            QStringLiteral("notification_settings"),
            [&]() -> std::unique_ptr<Navigator> {
                // The earlier navigator is destroyed first, then the scoped state, so the page for
                // the picture loads anew. Ownership passes to the gallery helper.
                f_.root.reset();
                Scoped::clear();
                return open(900, 1000) ? std::move(f_.root) : nullptr;
            },
            300);
    }
};

QTEST_MAIN(TstNotificationSettingsPage)
#include "tst_notification_settings_page.moc"
