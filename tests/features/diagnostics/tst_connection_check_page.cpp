// The connection check page over real HTTP against the test back office: the rows while and
// after a run for a working service, for no network and for a web page instead of JSON, the
// summary and buttons, and the report on the clipboard.
#include "core/api/api_client.h"
#include "core/api/http_transport.h"
#include "features/diagnostics/check_tile.h"
#include "features/diagnostics/connection_check_controller.h"
#include "features/diagnostics/connection_check_page.h"
#include "tests/support/app/notice_pages.h"
#include "tests/support/client_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/paint/text_line.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

using page_test::click;

// Needed for the column of expected states, a QList of this type, which passes through QVariant.
Q_DECLARE_METATYPE(CheckState)

class TstConnectionCheckPage : public QObject {
    Q_OBJECT

    ClientFixture client_;
    // Refers into `client_`, which therefore has to be declared first.
    BackofficeFixture& bo_ = client_.bo();
    // Owns the navigator and, through it, the page under test. Pointers returned by open() are
    // valid only until the page is popped or this is reset.
    std::unique_ptr<Navigator> root_;

    // Opens the page; the first run starts in the next turn of the loop, on `publicHost`.
    ConnectionCheckPage* open(const QString& publicHost = QStringLiteral("localhost"))
    {
        // Pushing only creates the page. A caller has to turn the event loop, here with the QTRY
        // macros, before rows appear.
        root_->push(QStringLiteral("/connection-check"));
        auto* page = qobject_cast<ConnectionCheckPage*>(root_->currentPage());
        // Has to happen before control returns to the event loop, or the first run would start
        // with the host the page had by itself. If another page is current, the cast gives null
        // and the caller gets null.
        if (page)
            page->controller()->setPublicHost(publicHost);
        return page;
    }

    // Both conditions are needed. Before the first run starts nothing is running either, but the
    // summary is still empty, so the flag alone would report a run that never took place as
    // finished.
    static bool finished(const ConnectionCheckPage* page)
    {
        return !page->controller()->running.get() && !page->summaryText().isEmpty();
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init()
    {
        client_.setUp();
        // Each test gets a new navigator with the login page at the bottom, so the check page lies
        // on top and can be popped.
        root_ = page_test::makeRoot(QStringLiteral("/login"), page_test::noticePages());
    }

    void cleanup()
    {
        // The page goes first, while the client and the back office it uses are still set up.
        root_.reset();
        client_.tearDown();
    }

    void healthyService()
    {
        // Held back so that the page can be seen in the middle of its run.
        bo_.server().delay(QStringLiteral("lookup_signup"), 400, 1);
        ConnectionCheckPage* page = open();
        QVERIFY(page);
        QCOMPARE(page->titleLine()->text(), QStringLiteral("Server connection check"));
        QCOMPARE(page->subtitleLine()->text(), bo_.baseUrl().toString() + QStringLiteral("/app/api_mobile"));

        QTRY_COMPARE(page->tiles().size(), 6);
        // Row 3 is the delayed lookup_signup, which stays in this state for about 400 ms. The
        // checks that follow do not turn the event loop, so the page cannot move on between them.
        QTRY_COMPARE(page->tiles()[3]->state(), CheckState::Run);
        // Running: earlier rows done, later ones waiting and muted, no summary, buttons off.
        QCOMPARE(page->tiles()[2]->state(), CheckState::Ok);
        QCOMPARE(page->tiles()[4]->state(), CheckState::Wait);
        QCOMPARE(page->tiles()[4]->titleLine()->color(), AppColors::muted);
        // A waiting step has no detail yet, and its box is hidden instead of standing there empty.
        QVERIFY(page->tiles()[4]->detailBox()->isHidden());
        QCOMPARE(page->summaryText(), QString());
        // The button shows its progress and refuses clicks at the same time, so a second run
        // cannot be started over the first.
        QVERIFY(page->againButton()->loading());
        QVERIFY(!page->againButton()->isInteractive());
        QVERIFY(!page->copyButton()->isInteractive());

        QTRY_VERIFY_WITH_TIMEOUT(finished(page), 20000);
        // The numbers belong to the page's titles; the copied report gives the same titles without
        // them.
        const QStringList titles = {
            "1. Internet on this device",      "2. Server address (DNS)",         "3. Mobile API (ping)",
            "4. Sign-up data (lookup_signup)", "5. Sign-in service (auth_login)", "6. Server setup (health.php)"};
        for (int i = 0; i < 6; ++i) {
            const CheckTile* tile = page->tiles()[i];
            QCOMPARE(tile->state(), CheckState::Ok);
            QCOMPARE(tile->titleLine()->text(), titles[i]);
            QCOMPARE(tile->titleLine()->color(), AppColors::ink);
            QVERIFY(tile->hintLine()->isHidden());
            // Asks whether the box would show if the page did, so the result does not depend on a
            // window being on the screen.
            QVERIFY(tile->detailBox()->isVisibleTo(page));
            QCOMPARE(tile->detailBox()->toPlainText(), page->controller()->checks[i].outcome.detail);
            // Technical text reads left to right in every language.
            QCOMPARE(tile->detailBox()->layoutDirection(), Qt::LeftToRight);
        }
        QVERIFY(page->tiles()[2]->detailBox()->toPlainText().endsWith(QStringLiteral("api_version demo-1")));
        QVERIFY(page->summaryOk());
        QCOMPARE(page->summaryText(), QStringLiteral("Everything works. The app can talk to the server."));
        QVERIFY(!page->againButton()->loading());
        QVERIFY(page->againButton()->isInteractive());
        QVERIFY(page->copyButton()->isInteractive());

        // "Test again" starts over with six fresh rows.
        const QPointer<CheckTile> old(page->tiles()[0]);
        // Taken before the click, so that the second run can be shown to ask for ping exactly once
        // more.
        const qsizetype pings = bo_.log().count(QStringLiteral("ping"));
        click(page->againButton());
        // Checked without turning the event loop: the click itself has to start the run and clear
        // the old summary.
        QVERIFY(page->controller()->running.get());
        QVERIFY(page->summaryText().isEmpty());
        // The guarded pointer becomes null when the old tile is destroyed. This proves that the
        // rows are built anew, and the wait allows for a deletion that comes later.
        QTRY_VERIFY(!old);
        QTRY_VERIFY_WITH_TIMEOUT(finished(page), 20000);
        QCOMPARE(bo_.log().count(QStringLiteral("ping")), pings + 1);
    }

    void brokenConnections_data()
    {
        // False sends both the public host and the API address to names that do not resolve; true
        // keeps the network and replaces only the answer to ping.
        QTest::addColumn<bool>("network");
        QTest::addColumn<QList<CheckState>>("states");
        QTest::addColumn<QStringList>("hints");
        using S = CheckState;
        const QString unreachable =
            QStringLiteral("The server did not answer. Check that the site is online and the address is correct.");
        QTest::newRow("no network")
            << false << QList<S>{S::Fail, S::Fail, S::Fail, S::Fail, S::Fail, S::Fail}
            << QStringList{"This device has no internet. Turn on Wi-Fi or mobile data.",
                           "The server name could not be found. Check the domain (API_HOST) or try another network.",
                           unreachable,
                           unreachable,
                           unreachable,
                           unreachable};
        // Only the third step is broken, and the steps after it still pass. An empty text stands
        // for a hint line that is hidden.
        QTest::newRow("HTML instead of JSON")
            << true << QList<S>{S::Ok, S::Ok, S::Fail, S::Ok, S::Ok, S::Ok}
            << QStringList{
                   "",
                   "",
                   "The server answered with a web page instead of JSON (redirect, PHP error or a missing file).",
                   "",
                   "",
                   ""};
    }
    void brokenConnections()
    {
        QFETCH(bool, network);
        QFETCH(QList<CheckState>, states);
        QFETCH(QStringList, hints);
        // The address or the answer has to be in place before the page opens, because its first
        // run starts by itself.
        if (!network)
            ApiClient::I().setApiBase(QStringLiteral("http://tolvaren-nowhere.invalid"));
        else
            bo_.server().answer(QStringLiteral("ping"), 200, "<html><body><h1>Welcome</h1></body></html>", "text/html");
        ConnectionCheckPage* page =
            open(network ? QStringLiteral("localhost") : QStringLiteral("public-nowhere.invalid"));
        QVERIFY(page);
        // Lookups of unknown names can take many seconds, so the limit is twice that of the
        // healthy run.
        QTRY_VERIFY_WITH_TIMEOUT(finished(page), 40000);
        for (int i = 0; i < 6; ++i) {
            const CheckTile* tile = page->tiles()[i];
            QCOMPARE(tile->state(), states[i]);
            // The sign keeps a state of its own, which has to agree with that of its tile.
            QCOMPARE(tile->sign()->state(), states[i]);
            QCOMPARE(tile->hintLine()->isHidden(), hints[i].isEmpty());
            if (!hints[i].isEmpty()) {
                QCOMPARE(tile->hintLine()->text(), hints[i]);
                QCOMPARE(tile->hintLine()->color(), AppColors::danger);
            }
        }
        if (network)
            QVERIFY(page->tiles()[2]->detailBox()->toPlainText().endsWith(
                QStringLiteral("<html><body><h1>Welcome</h1></body></html>")));
        // One failed step is enough: in the HTML case five of the six pass, and the summary still
        // reports a failure.
        QVERIFY(!page->summaryOk());
        QCOMPARE(page->summaryText(), QStringLiteral("A step failed. Copy the report and send it to support."));
    }

    void copyReportPutsItOnTheClipboard()
    {
        bo_.server().answer(QStringLiteral("health"), 404, "gone", "text/plain");
        // A known other text goes in first, so that a report left from an earlier copy cannot make
        // the test pass.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        ConnectionCheckPage* page = open();
        QTRY_VERIFY_WITH_TIMEOUT(finished(page), 20000);
        click(page->copyButton());
        const QString copied = QGuiApplication::clipboard()->text();
        // Equality shows that the button copies the whole report. The checks after it look at the
        // content, which would otherwise go unnoticed if both sides were empty.
        QCOMPARE(copied, page->controller()->report());
        QVERIFY(copied.startsWith(QStringLiteral("Tolvaren connection check\napp 2.1.2 · windows ")));
        QVERIFY(copied.contains(QStringLiteral("\n[FAIL] Server setup (health.php)\n")
                                + bo_.url(QStringLiteral("health")).toString()));
        QVERIFY(Toast::current());
        QCOMPARE(Toast::current()->text(), QStringLiteral("Report copied"));
    }

    void closingDuringARunStoresNothing()
    {
        bo_.server().hang(QStringLiteral("ping"), 1);
        // Short limits of 600 ms let the unanswered ping end well within the 5 seconds waited for
        // below.
        ApiClient::I().setTimeouts({600, 600, 600, 600});
        QPointer<ConnectionCheckPage> page = open();
        // Until the rows exist, value(2) gives null and counts as waiting, so the macro tries
        // again. Plain indexing would read past the end of an empty list.
        QTRY_COMPARE(page->tiles().value(2) ? page->tiles()[2]->state() : CheckState::Wait, CheckState::Run);
        root_->pop();
        // Waits until the page is really destroyed, not just taken off the navigator, so that what
        // follows happens without it.
        QTRY_VERIFY(!page);
        // The pending probe ends at the client's time-out (the back office never answers it), with
        // no page left to write to, and no step after it starts.
        QTRY_COMPARE_WITH_TIMEOUT(HttpTransport::running(), 0, 5000);
        // lookup_signup is the step right after ping, so a run that went on after the page had
        // closed would show up here first.
        QVERIFY(bo_.log().count(QStringLiteral("lookup_signup")) == 0);
    }

    void gallery()
    {
        page_test::renderGallery(
            QStringLiteral("connection_check"),
            [this]() -> std::unique_ptr<Navigator> {
                // One failing step among passing ones puts a hint and the failure summary into the
                // picture beside the plain rows.
                bo_.server().answer(QStringLiteral("lookup_signup"), 200, "<html><body>Not here</body></html>",
                                    "text/html");
                // The picture gets a navigator of its own, handed over to the caller, and `root_`
                // is left alone.
                auto nav = page_test::makeRoot(QStringLiteral("/login"), page_test::noticePages());
                nav->push(QStringLiteral("/connection-check"));
                auto* page = qobject_cast<ConnectionCheckPage*>(nav->currentPage());
                page->controller()->setPublicHost(QStringLiteral("localhost"));
                // Waits for the end of the run so that the picture shows results and not a moment
                // in between. A run that takes over 20 seconds gives null instead of a half-filled
                // page.
                if (!QTest::qWaitFor([page] { return finished(page); }, 20000))
                    return nullptr;
                return nav;
            },
            80);
    }
};

// Widgets and the clipboard need a full application object, unlike the controller's own test.
QTEST_MAIN(TstConnectionCheckPage)
#include "tst_connection_check_page.moc"
