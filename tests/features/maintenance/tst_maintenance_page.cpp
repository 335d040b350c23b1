// The maintenance page against the test back office: what it shows of the service's
// maintenance object, its re-check, and leaving for the splash once maintenance is over.
#include "core/api/api_client.h"
#include "core/storage/app_storage.h"
#include "features/maintenance/maintenance_controller.h"
#include "features/maintenance/maintenance_page.h"
#include "features/update/update_check.h"
#include "tests/support/app/notice_pages.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"
#include "tests/support/ui/page_test.h"
#include "tests/support/ui/stub_navigator.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/paint/text_line.h"

#include <QPointer>

using page_test::click;

namespace {

// Drives the maintenance page through a test back office and reads back its texts, its buttons and
// the navigator's routes. A test sets the service's maintenance object, lets MaintenanceController
// turn a ping answer into the page, then presses buttons and waits for the result. Two tests and
// the gallery call the controller directly, with no object or with one built by hand. The
// navigator, the launcher and the back office belong to one fixture, which is set up before and
// torn down after every test function and data row.
const QString kStandardText =
    QStringLiteral("We are improving Tolvaren. Everything will be back shortly - your data is safe.");

} // namespace

class TstMaintenancePage : public QObject {
    Q_OBJECT

    NoticePageFixture f_;
    // These three bind to members of f_, so f_ has to stay declared above them: members are
    // initialised in the order they are declared. The launcher and navigator references are to the
    // unique_ptr itself, so they follow whatever object it holds at the moment.
    BackofficeFixture& bo_ = f_.bo;
    std::unique_ptr<LauncherRegistry>& launcher_ = f_.launcher;
    std::unique_ptr<Navigator>& root_ = f_.root;

    // Null when another page is on top, which is why tests verify the result or compare the route
    // name once the page may have been left.
    MaintenancePage* page() const { return qobject_cast<MaintenancePage*>(root_->currentPage()); }

    // Opens the page the way the update check does, from the service's own answer.
    MaintenancePage* openFromPing()
    {
        // Without an answer there is nothing to open from, and the null return fails the caller's
        // QVERIFY.
        const auto answer = runTask(ApiClient::I().get(QStringLiteral("ping")));
        if (!answer.value)
            return nullptr;
        MaintenanceController::open(MaintenanceController::fromPing(*answer.value));
        return page();
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init() { f_.setUp(); }
    void cleanup() { f_.tearDown(); }

    void showsTheServiceMaintenance_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("until");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<QString>("shownUntil");
        const QString until = QStringLiteral("2030-01-01T10:05:00Z");
        // The service sends UTC and the page shows local time, so the expected text is converted
        // in the zone of the machine: at two hours ahead of UTC, 10:05Z is expected as 12:05.
        const QString local = QDateTime::fromString(until, Qt::ISODate).toLocalTime().toString(QStringLiteral("HH:mm"));
        QTest::newRow("message and time") << "  Moving to a new server.  " << until << "Moving to a new server."
                                          << QStringLiteral("Expected back at ") + local;
        QTest::newRow("blank message, no time") << "   "
                                                << "" << kStandardText << "";
        // A time that cannot be read counts as none: no text and a hidden pill, while the empty
        // message falls back to the standard one.
        QTest::newRow("time that is no date") << ""
                                              << "soon" << kStandardText << "";
    }
    void showsTheServiceMaintenance()
    {
        QFETCH(QString, message);
        QFETCH(QString, until);
        QFETCH(QString, shownText);
        QFETCH(QString, shownUntil);
        bo_.shop().setMaintenance(true, message, until);
        // A page is put on the stack first, so that the route check below proves opening replaces
        // the whole stack: with a plain push, /customers would still be listed.
        root_->push(QStringLiteral("/customers"));
        MaintenancePage* p = openFromPing();
        QVERIFY(p);
        QCOMPARE(root_->routeNames(), QStringList{QStringLiteral("/maintenance")});
        QCOMPARE(p->titleLine()->text(), QStringLiteral("Under maintenance"));
        QCOMPARE(p->messageLine()->text(), shownText);
        QCOMPARE(p->untilText(), shownUntil);
        QCOMPARE(p->untilPill()->isVisible(), !shownUntil.isEmpty());
        QCOMPARE(p->retryButton()->label(), QStringLiteral("Try again"));
        QCOMPARE(p->retryButton()->kind(), BtnKind::lime);
        QCOMPARE(p->contactButton()->label(), QStringLiteral("Contact support"));
        QCOMPARE(p->contactButton()->kind(), BtnKind::glass);

        // The back request stays here, and a second maintenance answer does not open it again.
        QVERIFY(root_->handleBack());
        // Comparing pointers shows that the very same page is still there; an equal-looking
        // replacement would fail.
        MaintenanceController::open(Json::object());
        QCOMPARE(page(), p);
    }

    void errorWithoutObjectShowsTheStandardText()
    {
        // No maintenance object at all has to give the same text as a blank message, and no time.
        MaintenanceController::open(std::nullopt);
        QVERIFY(page());
        QCOMPARE(page()->messageLine()->text(), kStandardText);
        QVERIFY(page()->untilText().isEmpty());
    }

    void tryAgainFollowsTheService()
    {
        bo_.shop().setMaintenance(true, QStringLiteral("Back soon"), {});
        // Leaving for the splash destroys the page. The QPointer then turns null by itself, which
        // the last line of this test waits for; a raw pointer would dangle.
        QPointer<MaintenancePage> p = openFromPing();
        QVERIFY(p);

        // Still on: a new message shows at once. Two quick presses ask once.
        bo_.shop().setMaintenance(true, QStringLiteral("Almost done"), QStringLiteral("2030-01-01T10:05:00"));
        // The answer is held back so that the second press falls while the first check is still
        // loading. The time set above has no zone and is read as local, so 10:05 is expected on
        // every machine.
        bo_.server().delay(QStringLiteral("ping"), 300);
        // Opening the page has already sent a ping, so the presses are counted from here.
        const qsizetype before = bo_.log().count(QStringLiteral("ping"));
        click(p->retryButton());
        QVERIFY(p->retryButton()->loading());
        click(p->retryButton());
        QTRY_VERIFY(!p->retryButton()->loading());
        QCOMPARE(bo_.log().count(QStringLiteral("ping")), before + 1);
        QCOMPARE(p->messageLine()->text(), QStringLiteral("Almost done"));
        QCOMPARE(p->untilText(), QStringLiteral("Expected back at 10:05"));
        QCOMPARE(currentName(root_.get()), QStringLiteral("/maintenance"));

        // A failed check counts as maintenance going on and shows nothing.
        bo_.server().closeWithoutAnswer(QStringLiteral("ping"), 1);
        // The text and route checked afterwards come from the previous answer: a failed check must
        // neither clear them nor leave the page.
        click(p->retryButton());
        QTRY_VERIFY(!p->retryButton()->loading());
        QCOMPARE(currentName(root_.get()), QStringLiteral("/maintenance"));
        QCOMPARE(p->messageLine()->text(), QStringLiteral("Almost done"));

        // Over (an "on" of 1 does not count): the whole stack becomes the splash.
        bo_.shop().data()["maintenance"] = {{"on", 1}};
        click(p->retryButton());
        QTRY_COMPARE(currentName(root_.get()), QStringLiteral("/splash"));
        QCOMPARE(root_->routeNames(), QStringList{QStringLiteral("/splash")});
        // The page may outlive the change of route for a moment, so its destruction is waited for.
        QTRY_VERIFY(!p);
    }

    void updateCheckStaysQuietWhileItShows()
    {
        bo_.shop().setMaintenance(true);
        QVERIFY(openFromPing());
        // Counted after the page has opened, since opening sends a ping of its own. An unchanged
        // count then shows that the check finished without asking the service.
        const qsizetype before = bo_.log().count(QStringLiteral("ping"));
        UpdateCheck check;
        QVERIFY(runTask(check.check()).finished);
        QCOMPARE(bo_.log().count(QStringLiteral("ping")), before);
    }

    void contactOpensSupport()
    {
        MaintenanceController::open(std::nullopt);
        click(page()->contactButton());
        QTRY_VERIFY(!launcher_->launcher.calls.isEmpty());
        // Only the start of the link is compared, so the number and text after it can change
        // freely. Taking the first URL relies on the wait above having seen a call.
        QVERIFY2(launcher_->launcher.urls().first().startsWith(QLatin1String("https://web.whatsapp.com/send?phone=")),
                 qPrintable(launcher_->launcher.urls().first()));
        QCOMPARE(currentName(root_.get()), QStringLiteral("/maintenance"));
    }

    void gallery()
    {
        // The empty message draws the standard text. The time is 5400 seconds, or 90 minutes, from
        // now, so the hour in the picture differs from run to run.
        page_test::renderGallery(
            QStringLiteral("maintenance"),
            [] {
                // The navigator is made before the page is opened, because open takes none as an
                // argument and has to find one in place.
                auto nav = page_test::makeRoot(QStringLiteral("/app"), page_test::noticePages());
                MaintenanceController::open(
                    Json{{"on", true},
                         {"message", ""},
                         {"until", QDateTime::currentDateTime().addSecs(5400).toString(Qt::ISODate).toStdString()}});
                return nav;
            },
            80);
    }
};

// The generated moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TstMaintenancePage)
#include "tst_maintenance_page.moc"
