// The dashboard page in the signed-in shell against the test back office: the tiles of an empty
// answer and of a shop without the approval statuses, the counters' columns by width, the add
// button by width and right, where each tile and card leads, dismissing an announcement, the
// greeting, the placeholders, the error view and its retry, a failed reload kept silent, the
// check-in card made anew for each answer, and the pictures for the gallery.
#include "core/data/scoped.h"
#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "features/dashboard/cards/announcement_card.h"
#include "features/dashboard/cards/dashboard_stats.h"
#include "features/dashboard/cards/finance_card.h"
#include "features/dashboard/cards/latest_repairs.h"
#include "features/dashboard/cards/low_stock_card.h"
#include "features/dashboard/cards/onboarding_card.h"
#include "features/dashboard/cards/today_row.h"
#include "features/dashboard/dashboard_routes.h"
#include "features/dashboard/page/dashboard_body.h"
#include "features/dashboard/page/dashboard_controller.h"
#include "features/dashboard/page/dashboard_page.h"
#include "features/dashboard/page/dashboard_skeleton.h"
#include "features/hr/attendance/attendance_card.h"
#include "features/repairs/repairs.h"
#include "features/shell/shell_controller.h"
#include "tests/support/app/shell_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/motion/animated_count.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/navigator.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QtTest>

using page_test::click;

namespace {

// Opens the dashboard in the signed-in shell, then checks which widgets show, what they say and
// where a click leads. Tests set server overrides or edit the session's profile first, because
// opening the page starts the controller's first load and the body is filled from that answer.
// open() returns once the load has ended and the requests it set off have settled; tests about the
// placeholders or the error view open the shell themselves to see the earlier states. Clicks are
// judged by the route of the shell or root navigator. The fixture is set up and signed in afresh
// before each test and data row.
const QString kDashboard = QStringLiteral("dashboard");

Json ok(Json answer)
{
    answer["success"] = true;
    return answer;
}

// Gives the codes in the order of the tiles, so a comparison checks both which tiles exist and how
// they are arranged.
QStringList codesOf(const DashboardStats* stats)
{
    QStringList out;
    for (const StatCard* card : stats->cards())
        out << card->code();
    return out;
}

} // namespace

class TstDashboardPage : public QObject {
    Q_OBJECT

    ShellFixture f_;
    // Refers into f_ and therefore has to be declared after it.
    BackofficeFixture& bo_ = f_.signedIn().bo();

    // The dashboard in the shell, `width` wide, once its answer and its card's are in.
    DashboardPage* open(int width = 1280, int height = 900)
    {
        DashboardPage* page =
            f_.openSection<DashboardPage>(QString::fromLatin1(DashboardRoutes::kDashboard), width, height);
        // The last wait also covers the request of the check-in card, which is sent after the
        // dashboard's own answer is in. A null return fails the caller's QVERIFY(page).
        if (!page || !QTest::qWaitFor([page] { return !page->controller()->loading.get(); }, 5000) || !bo_.settle())
            return nullptr;
        return page;
    }
    // isVisibleTo tells whether the widget would be visible if the given ancestor were, so the
    // window's own state does not matter. A null widget counts as not shown.
    static bool shown(const QWidget* w, const QWidget* in) { return w && w->isVisibleTo(in); }
    // The shop offers neither of the approval statuses.
    void withoutApproval()
    {
        SessionService* session = f_.signedIn().session();
        // The profile is copied, changed and set back as a whole, so the session's value is
        // replaced in one step and not edited behind its listeners.
        Json profile = session->profile.get();
        profile["field_show"]["st_awaiting"] = false;
        profile["field_show"]["st_rejected"] = false;
        session->profile.set(profile);
    }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        AppNav::setShellWait(1, std::chrono::milliseconds(10));
    }

    void init()
    {
        f_.setUp();
        QVERIFY(f_.signedIn().signIn(QStringLiteral("admin")));
    }
    void cleanup()
    {
        // Overrides without a count would otherwise still be in force while the fixture is torn
        // down.
        bo_.server().clearOverrides();
        f_.tearDown();
    }

    // Loads twice on one open page: first an answer with nothing in it, then one that brings back
    // a single tile and the finance card. This also shows that a reload updates the body in place.
    void anEmptyAnswer()
    {
        // Has to come before open(), so that the first tiles are built from the changed profile.
        withoutApproval();
        bo_.server().answerJson(kDashboard, 200, ok(Json::object()), 1);
        DashboardPage* page = open();
        QVERIFY(page);
        DashboardBody* body = page->content();
        QVERIFY(shown(body, page));
        // There are eight tiles with all statuses offered; without the two approval ones six
        // remain, even though the answer has no counts at all.
        QCOMPARE(codesOf(body->stats()),
                 (QStringList{"ready", "pending", "progress", "delivered", "cancelled", "overdue"}));
        for (const StatCard* card : body->stats()->cards())
            QCOMPARE(card->countView()->value(), 0.0);
        QCOMPARE(body->stats()->cards().first()->label()->text(), QStringLiteral("Ready"));
        QCOMPARE(body->today()->received()->value(), 0.0);
        QCOMPARE(body->today()->dueToday()->value(), 0.0);
        // The cards exist but stay hidden when their part of the answer is missing, or is zero as
        // with low stock. The today row has no such condition and shows its zeros.
        QVERIFY(!shown(body->finance(), body));
        QVERIFY(!shown(body->onboarding(), body));
        QVERIFY(!shown(body->lowStock(), body));
        QVERIFY(shown(body->today(), body));
        QVERIFY(shown(body->latest()->empty(), body));
        QVERIFY(body->latest()->tiles().isEmpty());
        const auto* note = body->latest()->empty()->findChild<StateView*>();
        QVERIFY(note);
        QCOMPARE(note->titleLine()->text(), QStringLiteral("No repairs yet"));
        QCOMPARE(note->textLine()->text(), QStringLiteral("Add your first repair and it will show up here."));
        QVERIFY(!shown(body->announcements(), body));

        // Repairs that await approval bring their tile back; an empty finance shows zeros alone.
        bo_.server().answerJson(kDashboard, 200, ok(Json{{"counts", {{"awaiting", 2}}}, {"finance", Json::object()}}),
                                1);
        QVERIFY(runTask(page->controller()->load()).finished);
        QVERIFY(bo_.settle());
        // The profile still hides both approval statuses. A count of 2 is enough to bring
        // "awaiting" back, in its usual place after "progress", while "rejected" has no count and
        // stays away.
        QCOMPARE(codesOf(body->stats()),
                 (QStringList{"ready", "pending", "progress", "awaiting", "delivered", "cancelled", "overdue"}));
        QCOMPARE(body->stats()->cards().at(3)->countView()->value(), 2.0);
        QVERIFY(shown(body->finance(), body));
        // The empty finance object has no currency, so the amount is the bare digit.
        QCOMPARE(body->finance()->revenue()->text(), QStringLiteral("0"));
        QCOMPARE(body->finance()->outstanding()->text(), QStringLiteral("0"));
    }

    void theCountersColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("tileWidth");
        // Seven gaps of 12 pixels take 84 of the 1100, which leaves 1016 for eight tiles, or 127
        // each.
        QTest::newRow("one row") << 1100 << 8 << (1100 - 7 * 12) / 8;
        // Three gaps take 36 pixels: (800 - 36) / 4 = 191.
        QTest::newRow("four across") << 800 << 4 << 191;
        // One gap takes 12 pixels: (500 - 12) / 2 = 244.
        QTest::newRow("two across") << 500 << 2 << 244;
    }
    void theCountersColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, tileWidth);
        // The counters are tested alone, without shell or page, so that the width given is exactly
        // the width the grid gets.
        DashboardStats stats({});
        // With all statuses offered, tiles are made even without counts, which gives the full
        // eight.
        stats.setCounts({}, RepairStatus::all(), false);
        QCOMPARE(stats.cards().size(), 8);
        stats.resize(width, 600);
        stats.show();
        // The sizes are read after the window is exposed, when the layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(&stats));
        QCOMPARE(stats.grid()->width(), width);
        QCOMPARE(stats.grid()->columns(), columns);
        // The tile numbered "columns" is the first of the second row. At 800 pixels that is tile
        // 4, and its top must lie one tile height plus 12 below the grid's top.
        QCOMPARE(stats.cards().first()->width(), tileWidth);
        // The second row starts 12 pixels under the first, when there is one.
        if (columns < 8)
            QCOMPARE(stats.grid()->tile(columns)->y(), stats.grid()->tile(0)->height() + 12);
    }

    // The rows sit on both sides of the limit: 991 is narrow and 992 is wide. The third shows that
    // width alone is not enough without the right.
    void theAddButton_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("shown");
        QTest::newRow("991 px") << 991 << true << false;
        QTest::newRow("992 px") << 992 << true << true;
        QTest::newRow("992 px without the right") << 992 << false << false;
    }
    void theAddButton()
    {
        QFETCH(int, width);
        QFETCH(bool, allowed);
        // This local hides the class's helper of the same name, which is why isVisibleTo is called
        // directly below.
        QFETCH(bool, shown);
        // The right is taken away before the page opens, so the button is built without it.
        if (!allowed) {
            SessionService* session = f_.signedIn().session();
            Json profile = session->profile.get();
            profile["permissions"]["repairs_add"] = false;
            session->profile.set(profile);
        }
        DashboardPage* page = open(width);
        QVERIFY(page);
        // The page and its body must agree on being wide, whether or not the user may add repairs.
        QCOMPARE(page->isWide(), width >= 992);
        QCOMPARE(page->addButton()->isVisibleTo(page), shown);
        QCOMPARE(page->content()->isWide(), width >= 992);
        if (shown) {
            click(page->addButton());
            // The add page opens on the root navigator, not inside the shell, so the route is read
            // from there.
            QTRY_COMPARE_WITH_TIMEOUT(f_.root->currentRoute()->name, QStringLiteral("/repairs/add"), 3000);
        }
    }

    // "stack" is the list of routes expected in the shell after the click, and "argument" the
    // route's argument as compact JSON. A text therefore keeps its quotes, and no argument reads
    // "null".
    void whereTheDashboardLeads_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("stack");
        QTest::addColumn<QString>("argument");
        QTest::newRow("ready") << "stat.ready" << QStringList{"/repairs"} << R"({"status":"ready"})";
        QTest::newRow("overdue") << "stat.overdue" << QStringList{"/repairs"} << R"({"overdue":true})";
        QTest::newRow("low stock") << "lowStock" << QStringList{"/products"} << R"("parts")";
        QTest::newRow("see all") << "latestSeeAll" << QStringList{"/repairs"} << "null";
        QTest::newRow("checklist invoice") << "onboarding.invoice" << QStringList{"/invoices"} << "null";
        QTest::newRow("checklist device") << "onboarding.device" << QStringList{"/products"} << R"("devices")";
        // Clicking the store step leads nowhere, so the stack stays as it was.
        QTest::newRow("checklist store") << "onboarding.store" << QStringList{"/dashboard"} << "null";
        // A repair opens on top of the dashboard, which stays beneath it. Its id arrives as the
        // text "12" but is passed on as a number, hence no quotes.
        QTest::newRow("a latest repair") << "latest.0" << QStringList{"/dashboard", "/repairs/detail"} << "12";
    }
    void whereTheDashboardLeads()
    {
        QFETCH(QString, what);
        QFETCH(QStringList, stack);
        QFETCH(QString, argument);
        // The one answer makes all the targets visible. The device step is not in it, and a step
        // that is missing counts as not done, so it can still be clicked.
        bo_.server().answerJson(
            kDashboard, 200,
            ok(Json{{"latest_repairs", Json::array({{{"r_id", "12"}, {"status", "ready"}, {"device_title", "Phone"}}})},
                    {"low_stock_parts", 3},
                    {"onboarding", {{"store", false}, {"invoice", false}}}}));
        DashboardPage* page = open();
        QVERIFY(page);
        DashboardBody* body = page->content();
        // The latest repair is found by its position and the others by object name. Both ways give
        // null when nothing is there, which the next check reports by name.
        QWidget* target =
            what == QLatin1String("latest.0") ? body->latest()->tiles().value(0) : body->findChild<QWidget*>(what);
        QVERIFY2(target, qPrintable(what));
        QVERIFY(target->isVisibleTo(body));
        click(target);
        Navigator* shell = AppNav::shell();
        // The starting stack is already the expected one, so a wait for it would pass at once and
        // prove nothing.
        if (stack == QStringList{QStringLiteral("/dashboard")}) {
            // A pause, not a wait: nothing may come of the tap.
            QTest::qWait(150);
            QCOMPARE(shell->routeNames(), stack);
            // The step itself must know that it leads nowhere, besides the stack staying put.
            QVERIFY(!qobject_cast<OnboardingStep*>(target)->isActive());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(shell->routeNames(), stack, 3000);
        QCOMPARE(QString::fromStdString(shell->currentRoute()->arguments.dump()), argument);
        // A stack of one means that the shell changed its section instead of pushing a page, so
        // the shell's controller must name the same section.
        if (stack.size() == 1)
            QCOMPARE(Scoped::find<ShellController>()->section.get(), stack.first());
    }

    void theLowStockLine()
    {
        bo_.server().answerJson(kDashboard, 200, ok(Json{{"low_stock_parts", 3}}));
        DashboardPage* page = open();
        QVERIFY(page);
        // The count from the answer is put into the sentence, here 3 in its plural form.
        QCOMPARE(page->content()->lowStock()->textLine()->text(), QStringLiteral("3 spare parts are running low"));
    }

    void dismissingAnAnnouncement()
    {
        DashboardPage* page = open();
        QVERIFY(page);
        QWidget* list = page->content()->announcements();
        // Cards are found by object name, which ends in the announcement's id. The ids 3 and 5
        // belong to the test back office's own data.
        auto* warning = list->findChild<AnnouncementCard*>(QStringLiteral("announcement.3"));
        QVERIFY(warning && warning->isVisibleTo(list));
        // A link without its own text reads "Details"; the success one has none.
        QVERIFY(warning->linkButton());
        QCOMPARE(warning->linkButton()->findChild<TextLine*>()->text(), QStringLiteral("Details"));
        auto* success = list->findChild<AnnouncementCard*>(QStringLiteral("announcement.5"));
        QVERIFY(success && !success->linkButton());
        click(warning->closeButton());
        // The closed card is hidden but not deleted at once, so it can still be asked here.
        QVERIFY(!warning->isVisibleTo(list));
        QCOMPARE(AppStorage::annHidden(), QList<qint64>{3});
        QVERIFY(success->isVisibleTo(list));
        // One of the two announcements is left, so page and controller agree after the click.
        QCOMPARE(page->controller()->announcements().size(), 1);
    }

    void theGreeting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QTime>("at");
        QTest::addColumn<QString>("title");
        // U+2068 and U+2069 isolate the name, so that one written from right to left does not
        // disturb the order of the text around it.
        const QString deniz = QChar(0x2068) + QStringLiteral("Deniz") + QChar(0x2069);
        // Of a name with two words, the greeting uses the first.
        QTest::newRow("two words, 08:30") << "Deniz Aksoy" << QTime(8, 30) << "Good morning, " + deniz;
        // Together with the next row this brackets the change to evening: 17:59 is still afternoon
        // and 18:05 is not.
        QTest::newRow("17:59") << "Deniz Aksoy" << QTime(17, 59) << "Good afternoon, " + deniz;
        QTest::newRow("18:05") << "Deniz" << QTime(18, 5) << "Good evening, " + deniz;
        // Without a name there are no isolating marks either, and the text ends after the comma
        // and space.
        QTest::newRow("no name") << "" << QTime(9, 0) << "Good morning, ";
    }
    void theGreeting()
    {
        QFETCH(QString, name);
        QFETCH(QTime, at);
        QFETCH(QString, title);
        // The text is made by a static function from name and time, so no page and no clock are
        // needed.
        QCOMPARE(DashboardPage::hello(name, at).text(), title);
    }

    void theTitleNamesTheUser()
    {
        DashboardPage* page = open();
        QVERIFY(page);
        // The first half of the title depends on the hour at which the test runs, so just the name
        // at the end is compared.
        QVERIFY(page->titleLine()->text().endsWith(QChar(0x2068) + QStringLiteral("Deniz") + QChar(0x2069)));
        QCOMPARE(page->subtitleLine()->text(), Fmt::date(QDateTime::currentDateTime()));
    }

    void placeholdersThenTheErrorThenTheRetry()
    {
        // Fails one request; the click on the error view's button and the load behind it then get
        // the normal answer.
        bo_.server().answerJson(kDashboard, 500, Json{{"success", false}, {"message", "server_error"}}, 1);
        ShellPage* shell = f_.openShell(1280, 900);
        QVERIFY(shell);
        auto* page = qobject_cast<DashboardPage*>(AppNav::shell()->currentPage());
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(!page->controller()->loading.get(), 5000);
        QVERIFY(bo_.settle());
        // Error view, placeholders and content take turns: one of the three shows while the other
        // two are hidden.
        QVERIFY(page->errorBox()->isVisibleTo(page));
        QVERIFY(!page->skeleton()->isVisibleTo(page));
        QVERIFY(!page->content()->isVisibleTo(page));
        QCOMPARE(page->errorBox()->height(), DashboardPage::kErrorHeight);
        auto* error = page->errorBox()->findChild<ErrorView*>();
        QVERIFY(error && error->actionButton());
        // The retry goes through the view's own button, which checks that it is wired to the
        // controller's load.
        click(error->actionButton());
        QTRY_VERIFY_WITH_TIMEOUT(page->content()->isVisibleTo(page), 5000);
        QVERIFY(!page->errorBox()->isVisibleTo(page));
        QVERIFY(bo_.settle());

        // A failed reload says nothing and keeps the figures.
        const auto held = page->controller()->data.get();
        bo_.server().answerJson(kDashboard, 500, Json{{"success", false}, {"message", "server_error"}}, 1);
        QVERIFY(runTask(page->controller()->load()).finished);
        QVERIFY(page->content()->isVisibleTo(page));
        QVERIFY(!page->errorBox()->isVisibleTo(page));
        QCOMPARE(page->controller()->data.get(), held);
    }

    void thePlaceholders()
    {
        // Holds back the first answer for 600 milliseconds, which leaves time to look at the
        // placeholders before the content takes over.
        bo_.server().delay(kDashboard, 600, 1);
        // open() would wait until loading has ended, and by then the placeholders are gone. The
        // window is kept in the fixture so that it outlives this line.
        f_.root = shell_test::openShell(1280, 900);
        QVERIFY(f_.root);
        auto* page = qobject_cast<DashboardPage*>(AppNav::shell()->currentPage());
        QVERIFY(page);
        // While the first answer is on its way.
        QVERIFY(page->controller()->loading.get());
        QVERIFY(page->skeleton()->isVisibleTo(page));
        QVERIFY(!page->content()->isVisibleTo(page));
        QCOMPARE(page->skeleton()->grid()->count(), DashboardSkeleton::kBoxes);
        QCOMPARE(page->skeleton()->grid()->columns(), 6);
        QTRY_VERIFY_WITH_TIMEOUT(page->content()->isVisibleTo(page), 5000);
        QVERIFY(!page->skeleton()->isVisibleTo(page));
    }

    void eachAnswerGetsAFreshCheckInCard()
    {
        DashboardPage* page = open();
        QVERIFY(page);
        DashboardBody* body = page->content();
        // A QPointer turns null when its widget is destroyed, which lets the last check see that
        // the old card is really gone.
        QPointer<QWidget> first = body->attendanceCard();
        QVERIFY(first && first->isVisibleTo(body));
        // A new card asks the "hr" path for its state once, so one reload must add exactly one
        // request to this number.
        const qsizetype statuses = bo_.log().count(QStringLiteral("hr"));
        QVERIFY(runTask(page->controller()->load()).finished);
        QTRY_VERIFY_WITH_TIMEOUT(body->attendanceCard() != first.data(), 5000);
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(QStringLiteral("hr")), statuses + 1);
        QVERIFY(body->attendanceCard()->isVisibleTo(body));
        // The old card may outlive its replacement for a moment, hence a wait and not a plain
        // check.
        QTRY_VERIFY(!first);
    }

    void theCheckInCardOnTheDashboard()
    {
        DashboardPage* page = open();
        QVERIFY(page);
        auto* card = qobject_cast<AttendanceCard*>(page->content()->attendanceCard());
        QVERIFY(card);
        QVERIFY(card->button()->isVisibleTo(card));
        QCOMPARE(card->button()->text(), QStringLiteral("Check in"));
        click(card->button());
        // The button changes its text only when the server has answered, so the wait covers the
        // whole round trip.
        QTRY_COMPARE_WITH_TIMEOUT(card->button()->text(), QStringLiteral("Check out"), 5000);
        // The punch was a write: the change tick reloads the dashboard, and a fresh card follows.
        QVERIFY(bo_.settleWithTick());
        // Fetched again because the reload after the tick has put another card in place; the
        // earlier pointer must not be used from here on. The new card has to learn from the server
        // that the user is checked in.
        auto* fresh = qobject_cast<AttendanceCard*>(page->content()->attendanceCard());
        QTRY_VERIFY_WITH_TIMEOUT(fresh && fresh->button()->text() == QStringLiteral("Check out"), 5000);
    }

    // A switch of language words the open dashboard again in place: the same answer, no new
    // request, the scroll where it was.
    void aLanguageSwitchKeepsTheScrollAndTheAnswer()
    {
        // The low window makes the content taller than the view, so that there is something to
        // scroll.
        DashboardPage* page = open(1280, 560);
        QVERIFY(page);
        QScrollBar* bar = page->scrollArea()->verticalScrollBar();
        // A scroll bar clamps its value to the maximum, so 200 can be set reliably only once the
        // range is larger than that.
        QTRY_VERIFY(bar->maximum() > 200);
        bar->setValue(200);
        // The bare address is enough to tell whether the same answer is still held; a reload would
        // put another object there.
        const auto* held = page->controller()->data.get().get();
        const qsizetype before = bo_.log().count(kDashboard);
        const StatCard* ready = page->content()->stats()->cards().constFirst();
        QCOMPARE(ready->label()->text(), QStringLiteral("Ready"));
        Translation::instance().setLanguage(QStringLiteral("de"));
        // The label is read through the card pointer taken before the switch, so the tile is
        // worded again in place and not rebuilt.
        QTRY_COMPARE(ready->label()->text(), QStringLiteral("Abholbereit"));
        // A request set off by the switch would be logged by now, so the count compared below
        // would reveal it.
        QVERIFY(bo_.settle());
        // Back to English, the language the other tests expect. The scroll position has then come
        // through two switches.
        Translation::instance().setLanguage(QStringLiteral("en"));
        QCOMPARE(page->controller()->data.get().get(), held);
        QCOMPARE(bo_.log().count(kDashboard), before);
        QCOMPARE(bar->value(), 200);
    }

    void pictures()
    {
        // Builds a window for one picture and hands it over to the gallery. With "hold" the page
        // is left in its loading state; otherwise the picture waits for the finished content. Null
        // reports that the page did not get that far.
        const auto build = [this](int width, bool hold) -> std::unique_ptr<Navigator> {
            // Drops the controllers of the picture before, so that this one starts with a first
            // load of its own.
            Scoped::clear();
            // The answer comes after the picture is taken.
            if (hold)
                bo_.server().delay(kDashboard, 1000, 1);
            auto root = shell_test::openShell(width, 900);
            if (!root)
                return nullptr;
            auto* page = qobject_cast<DashboardPage*>(AppNav::shell()->currentPage());
            if (!page)
                return nullptr;
            // The check-in card is made when an answer arrives, so its presence shows that the
            // content is there; settling then lets the card's own request finish.
            if (!hold
                && !(QTest::qWaitFor([page] { return page->content()->attendanceCard() != nullptr; }, 5000)
                     && bo_.settle()))
                return nullptr;
            return root;
        };
        page_test::renderGallery(
            QStringLiteral("dashboard_wide"), [&] { return build(1280, false); }, 300);
        page_test::renderGallery(
            QStringLiteral("dashboard_narrow"), [&] { return build(420, false); }, 300);
        // The answer is delayed by 1000 milliseconds, well beyond the 150 given here, so the
        // placeholders are still up when the picture is taken.
        page_test::renderGallery(
            QStringLiteral("dashboard_skeleton"), [&] { return build(1280, true); }, 150);
        // Removes a delay that may be left over, then the controllers, so that neither reaches the
        // cleanup.
        bo_.server().clearOverrides();
        Scoped::clear();
    }
};

// The page is made of widgets, so this needs the full application object.
QTEST_MAIN(TstDashboardPage)
#include "tst_dashboard_page.moc"
