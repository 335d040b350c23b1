// The notification inbox in the signed-in shell against the test back office: a tap that opens
// its repair, the tabs and the caught-up view, clearing only when confirmed, the Delete key, a
// language switch, and the pictures for the gallery.
#include "app/routes/notification_router.h"
#include "core/data/scoped.h"
#include "core/push/push_service.h"
#include "core/state/locator.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/notifications/list/notifications_controller.h"
#include "features/notifications/list/notifications_page.h"
#include "features/shell/shell_controller.h"
#include "tests/support/app/shell_fixture.h"
#include "tests/support/ui/page_test.h"
#include "tests/support/ui/stub_navigator.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/navigator.h"

#include <QScrollBar>
#include <QtTest/QtTest>

// init signs in afresh for each test and cleanup tears that session down, so a test may change the
// shop's notifications without upsetting the next. A test opens the page, acts through its
// widgets, then reads both what the page shows and what the server's request log holds.
class TstNotificationsPage : public QObject {
    Q_OBJECT

    ShellFixture f_;
    // Refers into f_, so f_ has to stay declared above it: members are initialised in declaration
    // order.
    BackofficeFixture& bo_ = f_.signedIn().bo();

    // Counts of logged requests. Comparing a count before and after an action proves that nothing
    // was sent, which last() alone cannot show.
    qsizetype lists() const { return bo_.log().count(QStringLiteral("notifications_list")); }
    qsizetype reads() const { return bo_.log().count(QStringLiteral("notifications_read")); }

    // The inbox in the shell, its first page shown (with rows unless `rows` is false).
    NotificationsPage* open(int width = 1100, int height = 800, bool rows = true)
    {
        auto* page = f_.openSection<NotificationsPage>(QStringLiteral("/notifications"), width, height);
        // A null page short-circuits the wait, so the lambda is not run on it. A finished load is
        // not enough by itself: the list view must be the one shown, and its model filled, before
        // row positions mean anything.
        const bool settled = page
                             && QTest::qWaitFor(
                                 [&] {
                                     return !page->controller().loading.get()
                                            && page->list()->shown() == PagedListView::Shown::list
                                            && (!rows || page->list()->model()->rowCount() > 0);
                                 },
                                 5000);
        // Settling comes last so that requests started by the opening are logged before a test
        // takes its counts. A timeout gives null, which callers check with QVERIFY.
        return settled && bo_.settle() ? page : nullptr;
    }
    // Gives -1 when no item has the id. The index found is also used as a model row, so this
    // relies on the controller's items and the model keeping the same order.
    static int rowOf(NotificationsPage* page, qint64 id)
    {
        const auto& items = page->controller().items;
        for (int i = 0; i < items.size(); ++i) {
            if (JsonRead::intv(items.at(i), "id") == id)
                return i;
        }
        return -1;
    }
    // visualRect answers in viewport coordinates, which is why the tap is sent to the viewport and
    // not to the view itself.
    static QRect rowRect(NotificationsPage* page, int row)
    {
        return page->list()->itemsView()->visualRect(page->list()->model()->index(row));
    }
    // Looks on the navigator's current page and gives null when no dialog is open, so the same
    // call serves to wait for its appearance and for its closing.
    ConfirmDialogView* dialog() const
    {
        QWidget* top = f_.root ? f_.root->currentPage() : nullptr;
        return top ? top->findChild<ConfirmDialogView*>() : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init()
    {
        f_.setUp();
        QVERIFY(f_.signedIn().signIn(QStringLiteral("admin")));
        // As the start-up sets it up: opened payloads go to the notification router.
        PushService* push = Locator::put(std::make_unique<PushService>());
        // Without an opener the tap would have no route to follow; the first test relies on it to
        // reach the repair.
        push->setOpener(&NotificationRouter::open);
        // Cleared last, after signing in, so the counts start from zero for what the page itself
        // sends.
        bo_.server().log().clear();
    }
    void cleanup() { f_.tearDown(); }

    void aTapReadsTheNotificationAndOpensItsRepair()
    {
        NotificationsPage* page = open();
        QVERIFY(page);
        QCOMPARE(JsonRead::str(bo_.log().last(QStringLiteral("notifications_list")).query, "filter"),
                 QStringLiteral("all"));
        // The count arrives on its own time, hence the retry. It starts at 4 and must be 3 after
        // one notification is tapped.
        QTRY_COMPARE(PushService::I()->unread.get(), 4);
        QVERIFY(page->markAllButton()->isEnabled());
        const int row = rowOf(page, 501);
        QVERIFY(row >= 0);
        QTest::mouseClick(page->list()->itemsView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          rowRect(page, row).center());
        QTRY_COMPARE(currentName(AppNav::shell()), QStringLiteral("/repairs/detail"));
        // Compared without a retry: by the time the repair's route is current, the count must
        // already be lowered.
        QCOMPARE(PushService::I()->unread.get(), 3);
        QVERIFY(bo_.settle());
        // The inner parentheses keep the commas inside the braces from being taken as separators
        // of macro arguments.
        QCOMPARE(bo_.log().last(QStringLiteral("notifications_read")).body, (Json{{"ids", Json::array({501})}}));
    }

    void markAllUnderUnreadShowsCaughtUp()
    {
        NotificationsPage* page = open();
        QVERIFY(page);
        Q_EMIT page->tabs()->pillTapped(1);
        QCOMPARE(page->controller().filter.get(), QStringLiteral("unread"));
        // The count of 4 tells the unread rows from the 12 that the first tab showed, so the wait
        // cannot end on the old rows.
        QTRY_VERIFY(!page->controller().loading.get() && page->list()->model()->rowCount() == 4);
        QVERIFY(bo_.settle());
        // The badge is optional; -1 stands for an absent one, so that case fails with a readable
        // value.
        QCOMPARE(page->tabs()->pillBadge(1).value_or(-1), 4.0);
        page_test::click(page->markAllButton());
        QTRY_VERIFY(page->list()->model()->rowCount() == 0 && !page->controller().loading.get());
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().last(QStringLiteral("notifications_read")).body, (Json{{"all", 1}}));
        QVERIFY(page->currentEmpty()->isVisible());
        // The name tells the two empty views apart: this one belongs to the unread tab, while
        // clearing everything under the first tab shows notifEmpty.
        QCOMPARE(page->currentEmpty()->objectName(), QStringLiteral("notifCaughtUp"));
        QVERIFY(!page->markAllButton()->isEnabled());
        QVERIFY(!page->tabs()->pillBadge(1));
        // Choosing the tab shown sends nothing.
        const qsizetype before = lists();
        Q_EMIT page->tabs()->pillTapped(1);
        // Settling before the count is compared gives a request started by the tap time to reach
        // the log; comparing at once could pass too early.
        QVERIFY(bo_.settle());
        QCOMPARE(lists(), before);
    }

    void clearAllOnlyWhenConfirmed_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }
    void clearAllOnlyWhenConfirmed()
    {
        QFETCH(bool, confirm);
        NotificationsPage* page = open();
        QVERIFY(page);
        page->askClearAll();
        QTRY_VERIFY(dialog());
        page_test::click(confirm ? dialog()->confirmButton() : dialog()->cancelButton());
        QTRY_VERIFY(!dialog());
        // Needed most in the cancelled case: zero requests mean something just when any that were
        // under way have been logged.
        QVERIFY(bo_.settle());
        if (confirm) {
            // The same call as marking everything read, told apart by the added "delete".
            QCOMPARE(bo_.log().last(QStringLiteral("notifications_read")).body, (Json{{"all", 1}, {"delete", 1}}));
            QTRY_COMPARE(page->list()->model()->rowCount(), 0);
            QCOMPARE(page->currentEmpty()->objectName(), QStringLiteral("notifEmpty"));
        } else {
            QCOMPARE(reads(), 0);
            QCOMPARE(page->list()->model()->rowCount(), 12);
        }
    }

    void theDeleteKeyRemovesTheCurrentRow()
    {
        NotificationsPage* page = open();
        QVERIFY(page);
        PagedItemsView* view = page->list()->itemsView();
        view->setFocus();
        view->setCurrentIndex(page->list()->model()->index(1));
        // Read before the key press, because removing row 1 moves the next item into its place.
        const qint64 id = JsonRead::intv(page->controller().items.at(1), "id");
        QTest::keyClick(view, Qt::Key_Delete);
        // No wait here: the row must go at once, from 12 to 11, before the server's answer is
        // awaited.
        QCOMPARE(page->list()->model()->rowCount(), 11);
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().last(QStringLiteral("notifications_read")).body,
                 (Json{{"ids", Json::array({id})}, {"delete", 1}}));
    }

    void aLanguageSwitchKeepsTheTabAndTheScroll()
    {
        // The low window makes the four repair rows taller than the view; without a scroll range
        // there would be no position to keep.
        NotificationsPage* page = open(1100, 420);
        QVERIFY(page);
        Q_EMIT page->tabs()->pillTapped(2);
        QTRY_VERIFY(!page->controller().loading.get() && page->list()->model()->rowCount() == 4);
        QVERIFY(bo_.settle());
        QScrollBar* bar = page->list()->itemsView()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        const int at = bar->value();
        const qsizetype before = lists();
        Translation::instance().setLanguage(QStringLiteral("ar"));
        QTRY_COMPARE(page->tabs()->pillLabel(2), tx(QStringLiteral("notif.f_repairs")));
        // Guards the comparison above, which would also hold if both sides had fallen back to
        // English.
        QVERIFY(page->tabs()->pillLabel(2) != QLatin1String("Repairs"));
        QCOMPARE(page->tabs()->selectedIndex(), 2);
        QCOMPARE(bar->value(), at);
        // The translation is one shared instance, so English is put back for the tests that
        // follow.
        Translation::instance().setLanguage(QStringLiteral("en"));
        QVERIFY(bo_.settle());
        // Covers both switches: labels change in place and the list is not fetched again.
        QCOMPARE(lists(), before);
    }

    void gallery()
    {
        page_test::renderGallery(
            QStringLiteral("notifications_list"),
            [&]() -> std::unique_ptr<Navigator> {
                // The old widgets go before the scoped state is cleared, and a fresh page is then
                // opened. The navigator is moved out to the gallery helper, which leaves f_.root
                // null.
                f_.root.reset();
                Scoped::clear();
                return open(900, 760) ? std::move(f_.root) : nullptr;
            },
            300);
        // Changed after the first pictures are taken. The second builder passes false for `rows`,
        // since waiting for a row would run into the timeout.
        bo_.shop().data()["notifications"] = Json::array();
        page_test::renderGallery(
            QStringLiteral("notifications_empty"),
            [&]() -> std::unique_ptr<Navigator> {
                f_.root.reset();
                Scoped::clear();
                return open(900, 760, false) ? std::move(f_.root) : nullptr;
            },
            300);
    }
};

QTEST_MAIN(TstNotificationsPage)
#include "tst_notifications_page.moc"
