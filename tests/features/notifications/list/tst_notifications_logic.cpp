// The notification inbox's controller against the test back office: its query and paging, the
// bell's count through every answer, opening, deleting, marking and clearing, a failed write,
// the reload after new notifications; and the day headings of its rows.
#include "core/data/scoped.h"
#include "core/push/push_service.h"
#include "core/state/locator.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/notifications/list/notifications_controller.h"
#include "features/notifications/model/notification_item.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

// Checks the notification inbox by comparing three things after each step: the controller's rows,
// the unread count held by the push service, and the requests logged by the test back office. The
// controller changes its rows and the count at once and sends the write afterwards, so tests look
// both before and after settling. inbox() has to come first in the tests that use the controller,
// because it creates it and waits for the first page. Expected numbers rest on the signed-in
// account's 12 notifications, 4 of them unread. The last two tests need no controller and check
// how a row is read and which day heading it gets.
class TstNotificationsLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Bound while the object is built, so f_ must stay declared above it.
    BackofficeFixture& bo_ = f_.bo();
    PushService* push_ = nullptr;
    QList<Json> opened_;

    // These counts start from zero in every test, because init() clears the log after signing in.
    qsizetype lists() const { return bo_.log().count(QStringLiteral("notifications_list")); }
    qsizetype reads() const { return bo_.log().count(QStringLiteral("notifications_read")); }
    Json lastRead() const { return bo_.log().last(QStringLiteral("notifications_read")).body; }

    // The account's inbox, its first page answered.
    NotificationsController* inbox()
    {
        // Scoped holds the controller and the tests borrow the pointer. A first page that does not
        // arrive in time gives null, which the callers verify.
        auto* c = Scoped::put<NotificationsController>([] { return std::make_unique<NotificationsController>(); });
        return waitIdle(c) ? c : nullptr;
    }
    bool waitIdle(NotificationsController* c)
    {
        // Both flags must fall within 5 seconds before the back office is asked to settle; a
        // timeout skips the settling and returns false.
        return QTest::qWaitFor([c] { return !c->loading.get() && !c->loadingMore.get(); }, 5000) && bo_.settle();
    }
    // The pointer leads into the controller's own list, so it is good only until that list
    // changes. Tests look the row up again after each action. An absent id gives null, so
    // dereference the result only for ids known to be listed.
    static const Json* row(const NotificationsController* c, qint64 id)
    {
        for (const Json& r : c->items) {
            if (JsonRead::intv(r, "id") == id)
                return &r;
        }
        return nullptr;
    }
    // More notifications for every account, so that the inbox has a second page.
    void addNotifications(int count)
    {
        Json& list = bo_.shop().data()["notifications"];
        // Ids run from 1000 upwards, clear of the 501 to 506 used by the tests. The rows are
        // unread, so 30 of them raise the unread count from 4 to 34.
        for (int i = 0; i < count; ++i)
            list.push_back({{"id", 1000 + i}, {"type", "test"}, {"title", "t"}, {"read", false}});
    }

private Q_SLOTS:
    void initTestCase() { Translation::instance().setTables(TextTables::languages(), &TextTables::bundledLanguage); }

    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Never told that the shell is ready, so it polls nothing; what the inbox opens comes here.
        push_ = Locator::put(std::make_unique<PushService>(), {}, true);
        opened_.clear();
        // The body has no suspension point, so the payload is in opened_ as soon as the opener is
        // called.
        push_->setOpener([this](NotificationPayload payload) -> QCoro::Task<> {
            opened_.append(std::move(payload));
            co_return;
        });
        // Cleared last, so that the requests made by signing in do not enter the counts.
        bo_.server().log().clear();
    }
    void cleanup()
    {
        // Outstanding requests are finished while the services they report to still exist; only
        // then is the borrowed pointer dropped and the fixture torn down.
        QVERIFY(bo_.settleWithTick());
        push_ = nullptr;
        f_.tearDown();
    }

    void firstPageSetsTheCountLaterPagesDoNot()
    {
        addNotifications(30);
        NotificationsController* c = inbox();
        QVERIFY(c);
        QCOMPARE(QString::fromLatin1(bo_.log().last(QStringLiteral("notifications_list")).rawQuery),
                 QStringLiteral("page=1&limit=30&filter=all"));
        // There are 12 + 30 = 42 rows and a page holds 30, so the second page brings the remaining
        // 12.
        QCOMPARE(c->items.size(), 30);
        QCOMPARE(push_->unread.get(), 34);
        // Read elsewhere meanwhile: the second page's count is older than what the bell knows.
        bo_.shop().data()["notifications"][0]["read"] = true;
        QVERIFY(runTask(c->loadMore()).finished);
        QCOMPARE(c->items.size(), 42);
        QCOMPARE(JsonRead::intv(bo_.log().last(QStringLiteral("notifications_list")).query, "page"), 2);
        QCOMPARE(push_->unread.get(), 34);

        const qsizetype before = lists();
        // Choosing the filter already in use must send nothing. Settling first gives a wrongly
        // sent request time to reach the log.
        c->setFilter(QStringLiteral("all"));
        QVERIFY(bo_.settle());
        QCOMPARE(lists(), before);
        c->setFilter(QStringLiteral("repairs"));
        QVERIFY(waitIdle(c));
        QCOMPARE(QString::fromLatin1(bo_.log().last(QStringLiteral("notifications_list")).rawQuery),
                 QStringLiteral("page=1&limit=30&filter=repairs"));
        // The added rows are of type "test", so the repairs filter leaves them out.
        QCOMPARE(c->items.size(), 4);
    }

    void openingARow_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("posts");
        // Starting from 4, opening an unread row gives 3 and opening a read one leaves 4. Whether
        // a row has a payload makes no difference to the count, so all four combinations are
        // tried.
        QTest::addColumn<int>("unreadAfter");
        QTest::addColumn<QString>("opens"); // the payload's "go", empty for none
        QTest::newRow("unread with a repair") << qint64(501) << true << 3 << "repair";
        QTest::newRow("unread without payload") << qint64(504) << true << 3 << "";
        QTest::newRow("read with a payload") << qint64(505) << false << 4 << "repair";
        QTest::newRow("read without payload") << qint64(506) << false << 4 << "";
    }
    void openingARow()
    {
        QFETCH(qint64, id);
        QFETCH(bool, posts);
        QFETCH(int, unreadAfter);
        QFETCH(QString, opens);
        NotificationsController* c = inbox();
        QVERIFY(c);
        QCOMPARE(push_->unread.get(), 4);
        c->open(*row(c, id));
        // At once, before the service answers.
        QVERIFY(JsonRead::boolv(*row(c, id), "read"));
        // No events have been processed since the call, so this can only be the controller's own
        // change.
        QCOMPARE(push_->unread.get(), unreadAfter);
        QVERIFY(bo_.settle());
        QCOMPARE(reads(), posts ? 1 : 0);
        if (posts)
            QCOMPARE(lastRead(), (Json{{"ids", Json::array({id})}}));
        // The answer must agree with the early change and not be subtracted again: 4 becomes 3,
        // not 2.
        QCOMPARE(push_->unread.get(), unreadAfter);
        QCOMPARE(opened_.size(), opens.isEmpty() ? 0 : 1);
        if (!opens.isEmpty()) {
            QCOMPARE(JsonRead::str(opened_[0], "go"), opens);
            // The payload carries the id of what it opens, 5001, which is not the notification's
            // own id.
            if (id == 501)
                QCOMPARE(JsonRead::str(opened_[0], "id"), QStringLiteral("5001"));
        }
    }

    void swipingARowAway_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("unreadBefore");
        QTest::addColumn<int>("totalBefore");
        QTest::addColumn<int>("unreadAt");
        QTest::addColumn<int>("totalAt");
        QTest::newRow("unread row") << qint64(502) << 4 << 12 << 3 << 11;
        // Neither count may go below zero: removing an unread row at 0 leaves 0, and the next case
        // checks the same for the total.
        QTest::newRow("unread row with the count at 0") << qint64(502) << 0 << 12 << 0 << 11;
        QTest::newRow("read row, total at 0") << qint64(506) << 4 << 0 << 4 << 0;
    }
    void swipingARowAway()
    {
        QFETCH(qint64, id);
        QFETCH(int, unreadBefore);
        QFETCH(int, totalBefore);
        QFETCH(int, unreadAt);
        QFETCH(int, totalAt);
        NotificationsController* c = inbox();
        QVERIFY(c);
        // Only the client's counts are overwritten; the back office still holds 12 rows with 4
        // unread. That allows the limits to be tested and makes the answer's correction visible.
        push_->unread = unreadBefore;
        c->total = totalBefore;
        c->remove(*row(c, id));
        QVERIFY(!row(c, id));
        QCOMPARE(c->items.size(), 11);
        QCOMPARE(push_->unread.get(), unreadAt);
        QCOMPARE(c->total.get(), totalAt);
        QVERIFY(bo_.settle());
        QCOMPARE(lastRead(), (Json{{"ids", Json::array({id})}, {"delete", 1}}));
        // The service's answer has the last word on the count.
        QCOMPARE(push_->unread.get(), id == 502 ? 3 : 4);
    }

    void markAllUnderUnreadReloadsToCaughtUp()
    {
        NotificationsController* c = inbox();
        QVERIFY(c);
        c->setFilter(QStringLiteral("unread"));
        QVERIFY(waitIdle(c));
        QCOMPARE(c->items.size(), 4);
        const qsizetype before = lists();
        // The task is kept and not yet waited for: it runs up to its first wait on its own, so the
        // zero count and the read marks can be checked before the service has answered.
        auto task = c->markAll();
        QCOMPARE(push_->unread.get(), 0);
        for (const Json& r : c->items)
            QVERIFY(JsonRead::boolv(r, "read"));
        QVERIFY(runTask(std::move(task)).finished);
        QCOMPARE(lastRead(), (Json{{"all", 1}}));
        QVERIFY(waitIdle(c));
        // The rows stay listed, marked as read, until this single reload. Under the unread filter
        // it then comes back empty.
        QCOMPARE(lists(), before + 1);
        QVERIFY(c->items.isEmpty());
        QCOMPARE(push_->unread.get(), 0);
    }

    void clearAllEmptiesAndReloads()
    {
        NotificationsController* c = inbox();
        QVERIFY(c);
        const qsizetype before = lists();
        QVERIFY(runTask(c->clearAll()).finished);
        // Clearing uses the same request as marking all; the delete flag alone tells them apart.
        QCOMPARE(lastRead(), (Json{{"all", 1}, {"delete", 1}}));
        QVERIFY(waitIdle(c));
        QCOMPARE(lists(), before + 1);
        QVERIFY(c->items.isEmpty());
        QCOMPARE(c->total.get(), 0);
        QCOMPARE(push_->unread.get(), 0);
    }

    void aFailedWriteIsToldAndKeepsTheChange()
    {
        NotificationsController* c = inbox();
        QVERIFY(c);
        // Must exist before the writes are sent, so that it catches their notices.
        RecordingNotices notices;
        bo_.server().answerJson(QStringLiteral("notifications_read"), 500,
                                Json{{"success", false}, {"message", "server_error"}});
        c->open(*row(c, 501));
        c->remove(*row(c, 502));
        QVERIFY(bo_.settle());
        QCOMPARE(notices.shown.size(), 2);
        QVERIFY(notices.shown[0].kind == Notices::Kind::Error);
        QVERIFY(JsonRead::boolv(*row(c, 501), "read"));
        QVERIFY(!row(c, 502));
        // Both writes fail with status 500, one notice each, yet nothing is rolled back: opening
        // 501 and removing 502 still take the count from 4 to 2.
        QCOMPARE(push_->unread.get(), 2);
    }

    void newNotificationsReloadOnceAfterTheLastBump()
    {
        NotificationsController* c = inbox();
        QVERIFY(c);
        const qsizetype before = lists();
        push_->refreshTick = push_->refreshTick.get() + 1;
        // Pauses: the second bump 100 ms after the first, then past the first bump's 400 ms.
        QTest::qWait(100);
        push_->refreshTick = push_->refreshTick.get() + 1;
        // This ends about 400 ms after the first bump. A timer that was not restarted would have
        // loaded by now; the restarted one is due at about 500 ms.
        QTest::qWait(NotificationsController::kTickDebounceMs - 100);
        QCOMPARE(lists(), before);
        QTRY_COMPARE(lists(), before + 1);
        QVERIFY(waitIdle(c));
        // A pause: longer than the timer, after which no second load may come.
        QTest::qWait(NotificationsController::kTickDebounceMs + 100);
        QCOMPARE(lists(), before + 1);
    }

    void dayHeadings_data()
    {
        QTest::addColumn<QString>("created");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("heading"); // "date" for the formatted date
        const QDate today(2026, 6, 10);
        // Headings go by calendar day, not by hours passed: 20 minutes across midnight is
        // "Yesterday", while nearly 23 hours within one day is still "Today".
        QTest::newRow("23:50 yesterday seen at 00:10")
            << "2026-06-09 23:50:00" << QDateTime(today, QTime(0, 10)) << "Yesterday";
        QTest::newRow("earlier today") << "2026-06-10 00:05:00" << QDateTime(today, QTime(23, 0)) << "Today";
        QTest::newRow("three days ago") << "2026-06-07 12:00:00" << QDateTime(today, QTime(9, 0)) << "date";
        QTest::newRow("a future day") << "2026-06-11 08:00:00" << QDateTime(today, QTime(9, 0)) << "date";
        // Where clocks change on that date, the day has 23 hours. Dividing the time between the
        // two midnights by 24 hours would give 0 days and wrongly say "Today".
        QTest::newRow("the day the clocks go forward")
            << "2026-03-29 09:00:00" << QDateTime(QDate(2026, 3, 30), QTime(10, 0)) << "Yesterday";
        QTest::newRow("no time") << "" << QDateTime(today, QTime(9, 0)) << "";
    }
    void dayHeadings()
    {
        QFETCH(QString, created);
        QFETCH(QDateTime, now);
        QFETCH(QString, heading);
        // The expected headings are English, so the language is fixed here.
        Translation::instance().setLanguage(QStringLiteral("en"));
        const NotificationItem item = NotificationItem::from(Json{{"id", 1}, {"created", created.toStdString()}});
        const QString got = notificationDay(item.created, now);
        if (heading == QLatin1String("date")) {
            // The date's format is left open: it must not be one of the two words and must contain
            // the year, here 2026.
            QVERIFY(got != QLatin1String("Today") && got != QLatin1String("Yesterday"));
            QVERIFY(got.contains(created.left(4)));
        } else {
            QCOMPARE(got, heading);
        }
    }

    void rowsReadLeniently()
    {
        // Values of the wrong type are converted or dropped: the text "77" becomes the number 77
        // and "1" counts as read, but "yes" does not. A file address is no picture while an https
        // one is, and data that is not an object opens nothing.
        const NotificationItem n = NotificationItem::from(
            Json{{"id", "77"}, {"read", "1"}, {"image", "file:///etc/passwd"}, {"data", "not an object"}});
        QCOMPARE(n.id, 77);
        QVERIFY(n.read);
        QVERIFY(!n.hasPicture());
        QVERIFY(!n.opensSomething());
        QVERIFY(!NotificationItem::from(Json{{"read", "yes"}}).read);
        QVERIFY(NotificationItem::from(Json{{"image", "https://x.test/a.png"}}).hasPicture());
    }
};

// No widgets are made here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TstNotificationsLogic)
#include "tst_notifications_logic.moc"
