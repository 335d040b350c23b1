// The shell over real HTTP against the test back office: which sections a user sees, the frame
// by window width, moving between sections, the back request, the site card and the acting bar.
#include "app/routes/section_routes.h"
#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/state/locator.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/common/language_sheet.h"
#include "features/shell/acting_bar.h"
#include "features/shell/nav_items.h"
#include "features/shell/shell_controller.h"
#include "features/shell/shell_frames.h"
#include "features/shell/shell_page.h"
#include "features/shell/site_card.h"
#include "testing/backoffice/request_log.h"
#include "tests/support/app/shell_fixture.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/navigator.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/icon_label.h"

#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidgetAction>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Keeps the order of the items, so comparing the result checks the order of the sections as well
// as which ones are present.
QStringList routesOf(const QList<NavItem>& items)
{
    QStringList out;
    for (const NavItem& i : items)
        out << i.route;
    return out;
}

} // namespace

// QtTest runs init() before and cleanup() after each test slot, and each row of a _data function
// counts as its own run. Tests that need a window sign in first, prepare the profile or server
// data, and then call openShell(). The object names looked up throughout, such as "userMenu" or
// "/repairs", are the contract with the shell's widgets; renaming one there breaks the lookups
// here.
class TstShell : public QObject {
    Q_OBJECT

    ShellFixture shell_;
    // Members are initialised in declaration order, so shell_ has to stay above this reference,
    // and this one above bo_.
    SignedInFixture& f_ = shell_.signedIn();
    BackofficeFixture& bo_ = f_.bo();
    // Borrowed from the fixture; null until init() fetches it.
    SessionService* session_ = nullptr;
    // A reference to the fixture's own unique_ptr: resetting it or moving from it here takes the
    // window away from the fixture too.
    std::unique_ptr<Navigator>& root_ = shell_.root;

    // QVERIFY returns only from the function it stands in, so a failed sign-in marks the test as
    // failed while the caller carries on.
    void signIn(const QString& role) { QVERIFY(f_.signIn(role)); }
    ShellPage* openShell(int width) { return shell_.openShell(width); }

    // The inner navigator that holds the section pages. root_ is the outer one, whose stack
    // contains just "/app" in these tests.
    static Navigator* content() { return AppNav::shell(); }

    // The user menu's face, with the window moved so that the face (and the menu under it) lies
    // on the offscreen screen, which is narrower than a wide window: a menu that does not fit is
    // pushed back onto the screen.
    QWidget* userMenuOnScreen_(ShellPage* shell)
    {
        QWidget* face = shell->frame()->findChild<QWidget*>(QStringLiteral("userMenu"));
        const QRect screen = root_->screen()->geometry();
        // Shifts the window sideways only, by the distance between the two centres: a face centred
        // at x = 1200 on a screen centred at x = 400 moves the window by -800.
        root_->move(root_->pos() + QPoint(screen.center().x() - face->mapToGlobal(face->rect().center()).x(), 0));
        // Lets the move be processed before the caller reads global positions from the face.
        QTest::qWait(10);
        return face;
    }

    // Taps the face of the user menu and runs `act` on the open menu from the event loop, as the
    // user's next step would come (the menu would keep its own loop if it were modal).
    static bool whileUserMenuOpen_(QWidget* face, const std::function<void(QMenu*)>& act)
    {
        // 0 means not run yet, 1 means the menu was found, -1 means no popup was open. It is
        // shared because the timer's lambda can outlive this call if the wait below times out.
        auto ran = std::make_shared<int>(0);
        // Queued before the click, so it fires on the next turn of whichever event loop is
        // running: the menu's own, or the wait at the end of this function.
        QTimer::singleShot(0, [ran, act] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            *ran = menu ? 1 : -1;
            if (!menu)
                return;
            // The step may destroy the menu, as the test that closes the shell does, so the
            // pointer is checked again before close().
            QPointer<QMenu> guard(menu);
            act(menu);
            // A failed step must not leave a modal menu waiting for a choice.
            if (QTest::currentTestFailed() && guard)
                guard->close();
        });
        page_test::click(face);
        // True means that the step was started on an open menu. Checks that fail inside the step
        // are recorded by QtTest and do not change this result.
        return QTest::qWaitFor([ran] { return *ran != 0; }, 2000) && *ran == 1;
    }

    // Being an object on the stack, it puts the direction back even when a failed check returns
    // early from the test. It goes back to left to right, not to whatever was set before.
    struct DirectionScope {
        explicit DirectionScope(bool rtl) { QApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight); }
        ~DirectionScope() { QApplication::setLayoutDirection(Qt::LeftToRight); }
    };

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init()
    {
        // The session is fetched anew after every setUp(), so no test keeps the pointer of the one
        // before it.
        shell_.setUp();
        session_ = f_.session();
    }

    // QtTest calls this after a failed test as well, so the window and the back office do not leak
    // into the next one.
    void cleanup() { shell_.tearDown(); }

    // A route belongs to a section by whole path segments and exact case: "/repairs/detail" gives
    // "/repairs", while "/repairsx" and "/Repairs" fall back to "/dashboard". Some prefixes belong
    // to a section of another name, as "/trading" and "/parts" do to "/products".
    void sectionOfRoutes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("section");
        QTest::newRow("detail") << "/repairs/detail"
                                << "/repairs";
        QTest::newRow("letters only") << "/repairsx"
                                      << "/dashboard";
        QTest::newRow("trading") << "/trading/detail"
                                 << "/products";
        QTest::newRow("tradingx") << "/tradingx"
                                  << "/dashboard";
        QTest::newRow("parts log") << "/parts/log"
                                   << "/products";
        QTest::newRow("hr") << "/employees/hr/employee"
                            << "/employees";
        QTest::newRow("notifications") << "/notifications"
                                       << "/dashboard";
        QTest::newRow("more") << "/more"
                              << "/more";
        // An empty route is valid input and gives the dashboard rather than an empty section.
        QTest::newRow("empty") << ""
                               << "/dashboard";
        QTest::newRow("case") << "/Repairs"
                              << "/dashboard";
    }
    void sectionOfRoutes()
    {
        QFETCH(QString, route);
        QFETCH(QString, section);
        QCOMPARE(sectionOf(route), section);
    }

    // Permissions are written as JSON text so that a row can tell the boolean true from the text
    // "true" or the number 1. The column "third" is the last section of the phone's bar, after the
    // dashboard and the repairs.
    void visibleSectionsFollowOnlyTruePermissions_data()
    {
        QTest::addColumn<QString>("permissions");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QString>("third");
        // These sections need no permission, so every row contains them.
        const QStringList base{"/dashboard", "/repairs", "/guide", "/links", "/settings"};
        QTest::newRow("none") << "{}" << base << "/settings";
        // None of these three values is the JSON boolean true, so the result equals that of an
        // empty object.
        QTest::newRow("text and one") << R"({"sales":"true","customers":1,"inventory":"1"})" << base << "/settings";
        // The bar has room for one of the two, and products wins. With customers alone the place
        // goes to customers, and with neither it goes to settings.
        QTest::newRow("inventory over customers")
            << R"({"inventory":true,"customers":true})"
            << QStringList{"/dashboard", "/repairs", "/guide", "/products", "/customers", "/links", "/settings"}
            << "/products";
        // The "users" permission is the one that opens "/employees"; it has no effect on the bar.
        QTest::newRow("customers") << R"({"customers":true,"users":true})"
                                   << QStringList{"/dashboard", "/repairs", "/guide",   "/customers",
                                                  "/employees", "/links",   "/settings"}
                                   << "/customers";
    }
    void visibleSectionsFollowOnlyTruePermissions()
    {
        QFETCH(QString, permissions);
        QFETCH(QStringList, visible);
        QFETCH(QString, third);
        signIn(QStringLiteral("cashier"));
        // Works on a copy: the edits reach the session only through set() below. Replacing the
        // whole permissions object means that the cashier's own rights cannot influence the row.
        Json profile = session_->profile.get();
        profile["permissions"] = Json::parse(permissions.toStdString());
        session_->profile.set(profile);
        // Both functions read the session directly, so no window is needed here.
        QCOMPARE(routesOf(visibleNav(*session_)), visible);
        QCOMPARE(routesOf(barSections(*session_)), (QStringList{"/dashboard", "/repairs", third}));
    }

    void sidebarWidthRule()
    {
        // The middle value is 0.1667 of the window: 1600 × 0.1667 = 266.72. The same share would
        // give 200.04 at 1200 and 333.4 at 2000, so the other two lines pin the lower limit of 236
        // and the upper limit of 290.
        QVERIFY(qAbs(sidebarWidth(1200) - 236.0) < 1e-9);
        QVERIFY(qAbs(sidebarWidth(1600) - 266.72) < 1e-9);
        QVERIFY(qAbs(sidebarWidth(2000) - 290.0) < 1e-9);
    }

    void frameByWidthKeepsPagesAndSection()
    {
        signIn(QStringLiteral("admin"));
        // 991 is the widest window that still gets the phone frame; 992 below is the first wide
        // one.
        ShellPage* shell = openShell(991);
        QVERIFY(shell);
        QVERIFY(!shell->frame()->isWide());
        ShellController* ctl = shell->controller();
        Navigator* nav = content();
        QCOMPARE(nav, shell->content());
        ctl->go(QStringLiteral("/repairs"));
        auto pushed = nav->push(QStringLiteral("/repairs/detail"), 12);
        QTest::qWait(30);
        QCOMPARE(ctl->section.get(), QStringLiteral("/repairs"));
        // Kept to prove that a change of frame moves the very same page across, with its state,
        // instead of building a new one.
        QWidget* detail = nav->currentPage();

        // Crosses the limit by one pixel. The frame is replaced, while the navigator, its stack
        // and the section must stay as they were.
        root_->resize(992, 760);
        QTest::qWait(30);
        QVERIFY(shell->frame()->isWide());
        QCOMPARE(content(), nav);
        QCOMPARE(nav->routeNames(), (QStringList{"/repairs", "/repairs/detail"}));
        QCOMPARE(nav->currentPage(), detail);
        QCOMPARE(ctl->section.get(), QStringLiteral("/repairs"));
        auto* wide = static_cast<WideFrame*>(shell->frame());
        // A window of 992 is still narrow enough for the sidebar to sit at its lower limit.
        QCOMPARE(wide->sidebar()->width(), 236);
        QVERIFY(wide->sidebar()->findChild<QWidget*>(QStringLiteral("/repairs"))->property("active").toBool());

        // The way back to the phone frame must keep the stack and the page as well.
        root_->resize(991, 760);
        QTest::qWait(30);
        QVERIFY(!shell->frame()->isWide());
        QCOMPARE(nav->routeNames(), (QStringList{"/repairs", "/repairs/detail"}));
        QCOMPARE(nav->currentPage(), detail);
    }

    void goToSections()
    {
        signIn(QStringLiteral("admin"));
        ShellPage* shell = openShell(1280);
        ShellController* ctl = shell->controller();
        Navigator* nav = content();
        QWidget* first = nav->currentPage();
        ctl->go(QStringLiteral("/dashboard"));
        // Going to the section that is already at its first page, without arguments, does nothing:
        // the widget is the same one.
        QCOMPARE(nav->currentPage(), first);

        // Pushing a page of another section is enough to change the current section; go() is not
        // involved.
        auto pushed = nav->push(QStringLiteral("/repairs/detail"), 3);
        QTest::qWait(30);
        QCOMPARE(ctl->section.get(), QStringLiteral("/repairs"));
        ctl->go(QStringLiteral("/repairs"));
        // The stack was "/dashboard" with "/repairs/detail" on top. Choosing the section replaces
        // both with its first page, so nothing of the old path remains under it.
        QCOMPARE(nav->routeNames(), QStringList{"/repairs"});
        QWidget* list = nav->currentPage();
        ctl->go(QStringLiteral("/repairs"));
        QCOMPARE(nav->currentPage(), list);
        // Arguments force a new page even though the section is already open, because the existing
        // list was built without them.
        ctl->go(QStringLiteral("/repairs"), Json{{"search", "ab"}});
        QCOMPARE(nav->routeNames(), QStringList{"/repairs"});
        // The old page may be gone by now, so its pointer is only compared and not used.
        QVERIFY(nav->currentPage() != list);
        QCOMPARE(nav->currentRoute()->arguments, (Json{{"search", "ab"}}));
    }

    void backPopsThenDashboardThenLeaves()
    {
        signIn(QStringLiteral("admin"));
        ShellPage* shell = openShell(1280);
        ShellController* ctl = shell->controller();
        Navigator* nav = content();
        ctl->go(QStringLiteral("/customers"));
        auto pushed = nav->push(QStringLiteral("/customers/detail"), 4);
        QTest::qWait(30);
        // Three steps in a fixed order: a page above the section's first page is popped, a section
        // other than the dashboard leads to the dashboard, and on the dashboard itself the answer
        // is false, meaning that the shell has nothing left to go back to.
        QVERIFY(ctl->handleBack());
        QCOMPARE(nav->routeNames(), QStringList{"/customers"});
        QVERIFY(ctl->handleBack());
        QCOMPARE(nav->routeNames(), QStringList{"/dashboard"});
        QCOMPARE(ctl->section.get(), QStringLiteral("/dashboard"));
        QVERIFY(!ctl->handleBack());
        // The root's back request reaches the shell and closes the window instead of popping "/app".
        QVERIFY(root_->handleBack());
        QCOMPARE(root_->routeNames(), QStringList{"/app"});
        // The window is hidden while its stack still holds "/app", which shows that it was closed
        // and not popped empty.
        QVERIFY(!root_->isVisible());
    }

    // The column "available" is JSON text placed into the server's data. An admin's card asks the
    // server once whatever the value is, whereas for the other roles no request may be sent at
    // all.
    void siteCardOnlyForAdminWithAvailableTrue_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("available");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("requests");
        QTest::newRow("admin") << "admin"
                               << "true" << true << 1;
        // The number 1, like the quoted text in the next row, is not the boolean true, so the card
        // stays hidden after asking.
        QTest::newRow("admin, one") << "admin"
                                    << "1" << false << 1;
        QTest::newRow("admin, text") << "admin"
                                     << "\"true\"" << false << 1;
        QTest::newRow("technician") << "technician"
                                    << "true" << false << 0;
        QTest::newRow("cashier") << "cashier"
                                 << "true" << false << 0;
    }
    void siteCardOnlyForAdminWithAvailableTrue()
    {
        QFETCH(QString, role);
        QFETCH(QString, available);
        QFETCH(bool, shown);
        QFETCH(int, requests);
        // Set before the card exists, so its first request already gets this value.
        bo_.shop().data()["site"]["available"] = Json::parse(available.toStdString());
        signIn(role);
        // Drops what the sign-in sent, so that the count below covers the card alone.
        bo_.log().clear();
        SiteCard card;
        card.resize(400, 300);
        // With a request expected, the parsed reply is the sign to go on. Without one there is
        // nothing to wait for on the card, so the server is left to settle first; otherwise a late
        // request could escape the count.
        if (requests)
            QVERIFY(QTest::qWaitFor([&] { return card.info().has_value(); }, 3000));
        else
            QVERIFY(bo_.settle());
        QCOMPARE(int(bo_.log().count(QStringLiteral("site_info"))), requests);
        // The card has no parent, and isVisibleTo(nullptr) is the same as isVisible(). A card
        // whose hidden flag has been cleared also counts as shown.
        QCOMPARE(card.isVisibleTo(card.parentWidget()) || !card.isHidden(), shown);
        if (shown) {
            QCOMPARE(card.info()->shownAddress(), QStringLiteral("kestrel.sites.demo.tolvaren.test"));
            // The address here carries the bookings tab; with zero new bookings editUrl() leaves
            // that part out, as the next test checks.
            QCOMPARE(card.findChild<QWidget*>(QStringLiteral("siteEdit"))->property("target").toString(),
                     SessionService::siteBase() + QStringLiteral("/app/store/site?tab=bookings"));
        }
    }

    void siteAddressAndBookings()
    {
        // Covers loose input: an address with an upper-case scheme is displayed unchanged, 2.7
        // bookings are cut to 2 rather than rounded to 3, and a missing "published" reads as
        // false.
        SiteInfo i = SiteInfo::from(Json{{"available", true}, {"url", "HTTPS://Shop.test/x"}, {"new_bookings", 2.7}});
        QCOMPARE(i.shownAddress(), QStringLiteral("HTTPS://Shop.test/x"));
        QCOMPARE(i.newBookings, qint64(2));
        QVERIFY(!i.published);
        // Being available is not enough: without an address there is nothing to show.
        QVERIFY(!SiteInfo::from(Json{{"available", true}}).shown());
        QCOMPARE(SiteInfo::from(Json{{"new_bookings", 0}}).editUrl("https://w"),
                 QStringLiteral("https://w/app/store/site"));
    }

    void actingBarInBothFramesAndBackToOwner()
    {
        signIn(QStringLiteral("admin"));
        // The staff login is entered before the shell is opened, so the bar has to be there from
        // the first frame.
        QVERIFY(runTask(session_->enterStaff(2)).value.has_value());
        QVERIFY(session_->isActing());
        ShellPage* shell = openShell(1280);
        QVERIFY(shell->actingBar());
        QVERIFY(shell->actingBar()->isVisible());
        root_->resize(800, 760);
        QTest::qWait(30);
        QVERIFY(!shell->frame()->isWide());
        // The bar is asked for again after the resize, since the frame around it has changed.
        QVERIFY(shell->actingBar() && shell->actingBar()->isVisible());
        // While acting, the session reports the role of the staff member and not that of the admin
        // who signed in.
        QCOMPARE(session_->role(), QStringLiteral("technician"));

        // Clicked twice in a row on purpose: the second click comes before the first reply has
        // been waited for, and the count below must still be one.
        page_test::click(shell->actingBar()->backButton());
        page_test::click(shell->actingBar()->backButton());
        QVERIFY(QTest::qWaitFor([&] { return !session_->isActing(); }, 3000));
        // Gives a second request the time to show up in the log before it is counted.
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(QStringLiteral("staff_login_back")), 1);
        // Reloads the profile from the server, so the role compared next is the server's answer.
        QVERIFY(runTask(session_->refreshMe()).value.has_value());
        QCOMPARE(session_->role(), QStringLiteral("admin"));
        QVERIFY(!shell->actingBar());
    }

    // With the right to add repairs the centre button leads to the repair form, and otherwise to
    // the scanner. The text "true" does not count as the right.
    void centreButtonFollowsTheRepairRight_data()
    {
        QTest::addColumn<QString>("permissions");
        QTest::addColumn<QString>("target");
        QTest::newRow("may add repairs") << R"({"repairs_add":true})"
                                         << "/repairs/add";
        QTest::newRow("may not") << "{}"
                                 << "/scan";
        QTest::newRow("text true") << R"({"repairs_add":"true"})"
                                   << "/scan";
    }
    void centreButtonFollowsTheRepairRight()
    {
        QFETCH(QString, permissions);
        QFETCH(QString, target);
        signIn(QStringLiteral("cashier"));
        Json profile = session_->profile.get();
        profile["permissions"] = Json::parse(permissions.toStdString());
        session_->profile.set(profile);
        ShellPage* shell = openShell(800);
        auto* phone = static_cast<PhoneFrame*>(shell->frame());
        QCOMPARE(phone->centreButton()->property("target").toString(), target);
        // Neither inventory nor customers is granted in these rows, so settings fills the third
        // place of the bar.
        QVERIFY(phone->bottomBar()->findChild<QWidget*>(QStringLiteral("/settings")));
    }

    void framesHoldTheirOwnControls()
    {
        signIn(QStringLiteral("admin"));
        ShellPage* shell = openShell(1280);
        QWidget* wide = shell->frame();
        QVERIFY(wide->findChild<QWidget*>(QStringLiteral("userMenu")));
        QVERIFY(wide->findChild<QWidget*>(QStringLiteral("appearanceButton")));
        QVERIFY(wide->findChild<QWidget*>(QStringLiteral("supportCard")));
        QVERIFY(wide->findChild<LanguagePill*>());
        QVERIFY(wide->findChild<QWidget*>(QStringLiteral("rolePill")));
        QVERIFY(!wide->findChild<QWidget*>(QStringLiteral("scanButton")));
        QVERIFY(!wide->findChild<QWidget*>(QStringLiteral("centreButton")));
        // Section pages know they sit in the shell and lay themselves out for its frame.
        auto* page = qobject_cast<PageScaffold*>(content()->currentPage());
        QVERIFY(page);
        // The page is told which frame surrounds it. The same page object is checked again after
        // the resize, so it has to adapt and not be built anew.
        QCOMPARE(page->place(), PageScaffold::Place::WideShell);

        root_->resize(800, 760);
        QTest::qWait(30);
        QWidget* phone = shell->frame();
        QVERIFY(phone->findChild<QWidget*>(QStringLiteral("scanButton")));
        QVERIFY(phone->findChild<LanguagePill*>());
        QVERIFY(!phone->findChild<QWidget*>(QStringLiteral("userMenu")));
        QVERIFY(!phone->findChild<QWidget*>(QStringLiteral("supportCard")));
        QVERIFY(!phone->findChild<QWidget*>(QStringLiteral("rolePill")));
        // Polled, because the page may learn of its new place later than the frame is swapped.
        QTRY_COMPARE(page->place(), PageScaffold::Place::PhoneShell);
        // At the bottom the page must leave at least the lift of the bar free, so that its last
        // content is not covered.
        QCOMPARE(page->bodyPadding().bottom() >= PageScaffold::kBottomBarLift, true);
    }

    void activeEntryFollowsTheSection()
    {
        signIn(QStringLiteral("admin"));
        ShellPage* shell = openShell(800);
        ShellController* ctl = shell->controller();
        auto* phone = static_cast<PhoneFrame*>(shell->frame());
        // Entries are named after their routes, so a route is all that is needed to find one.
        const auto active = [](QWidget* holder, const char* route) {
            return holder->findChild<QWidget*>(QLatin1String(route))->property("active").toBool();
        };
        QWidget* more = phone->bottomBar()->findChild<QWidget*>(QStringLiteral("/more"));
        ctl->go(QStringLiteral("/more"));
        QVERIFY(active(phone->bottomBar(), "/more"));
        QVERIFY(!active(phone->bottomBar(), "/dashboard"));
        ctl->go(QStringLiteral("/guide"));
        // The guide has no entry of its own in the bottom bar, so "More" stands in for it.
        QVERIFY(active(phone->bottomBar(), "/more"));
        ctl->go(QStringLiteral("/repairs"));
        QVERIFY(active(phone->bottomBar(), "/repairs"));
        QVERIFY(!active(phone->bottomBar(), "/more"));
        // The same entries change their look rather than being made again.
        QCOMPARE(phone->bottomBar()->findChild<QWidget*>(QStringLiteral("/more")), more);

        // The reverse case: "/more" has no entry in the sidebar, so after widening the window no
        // entry may be marked.
        ctl->go(QStringLiteral("/more"));
        root_->resize(1280, 760);
        QTest::qWait(30);
        auto* wide = static_cast<WideFrame*>(shell->frame());
        // findChildren() also returns icons, labels and other inner widgets; only those whose name
        // starts with a slash are entries.
        for (QWidget* entry : wide->sidebar()->findChildren<QWidget*>())
            if (entry->objectName().startsWith(QLatin1Char('/')))
                QVERIFY2(!entry->property("active").toBool(), qPrintable(entry->objectName()));
    }

    void storeBadgeFollowsTheProfile()
    {
        signIn(QStringLiteral("admin"));
        ShellPage* shell = openShell(1280);
        // Looks the label up on every call, because the resize below replaces the frame and a
        // stored pointer would belong to the old one.
        const auto badgeName = [&] {
            return shell->frame()->findChild<TextLine*>(QStringLiteral("storeName"))->text();
        };
        const auto rolePill = [&] { return shell->frame()->findChild<QLabel*>(QStringLiteral("rolePill"))->text(); };
        QCOMPARE(badgeName(), session_->storeName());
        QCOMPARE(rolePill(), tx(QStringLiteral("role.admin")));
        Json profile = session_->profile.get();
        profile["store"]["name"] = "Harbour Fix";
        profile["user"]["role"] = "cashier";
        // The texts are compared right after set() without waiting, so the frame has to update
        // within that call.
        session_->profile.set(profile);
        QCOMPARE(badgeName(), QStringLiteral("Harbour Fix"));
        QCOMPARE(rolePill(), tx(QStringLiteral("role.cashier")));
        root_->resize(800, 760);
        QTest::qWait(30);
        // Repeated in the phone frame to show that a newly built frame follows the profile as
        // well, and does not just read it once.
        profile["store"]["name"] = "Harbour Fix Two";
        session_->profile.set(profile);
        QCOMPARE(badgeName(), QStringLiteral("Harbour Fix Two"));
    }

    void userMenuEntriesAndPlace_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void userMenuEntriesAndPlace()
    {
        QFETCH(bool, rtl);
        // Set before the window is opened, so that the shell is laid out in this direction from
        // the start.
        const DirectionScope direction(rtl);
        signIn(QStringLiteral("admin"));
        ShellPage* shell = openShell(1280);
        QWidget* face = userMenuOnScreen_(shell);
        // Measured in global coordinates before the menu opens, to be compared with the menu's own
        // geometry.
        const QRect faceRect(face->mapToGlobal(QPoint(0, 0)), face->size());
        QString section;
        QVERIFY(whileUserMenuOpen_(face, [&](QMenu* menu) {
            // The menu hangs 48 below the top edge of the face. It lines up with the face's right
            // edge when reading left to right and with its left edge when reading right to left.
            QCOMPARE(menu->geometry().top(), faceRect.top() + 48);
            if (rtl)
                QCOMPARE(menu->geometry().left(), faceRect.left());
            else
                QCOMPARE(menu->geometry().right(), faceRect.right());
            const QList<QAction*> actions = menu->actions();
            QStringList names;
            for (QAction* a : actions)
                names << a->objectName();
            // Object names are compared instead of the visible texts, which depend on the
            // language.
            QCOMPARE(names, (QStringList{"name", "settings", "logout"}));
            // The name: bold and in the ink colour rather than greyed, 48 high, and not selectable.
            const auto text = [&](int i) { return menu->findChildren<TextLine*>().at(i); };
            QCOMPARE(text(0)->text(), JsonRead::str(session_->user(), "name"));
            QVERIFY(text(0)->textFont().bold());
            QCOMPARE(text(0)->color(), AppColors::ink);
            QCOMPARE(menu->actionGeometry(actions.at(0)).height(), 48);
            QCOMPARE(text(2)->color(), AppColors::danger);
            // The entries are widget actions, so their icon and colour live in the default widget
            // and not in the action itself.
            auto* logoutIcon = static_cast<QWidgetAction*>(actions.at(2))->defaultWidget()->findChild<IconLabel*>();
            QCOMPARE(logoutIcon->color(), AppColors::danger);
            // A click on the name must leave the menu open. Only the click on settings that
            // follows closes it and changes the section.
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(actions.at(0)).center());
            QVERIFY(QApplication::activePopupWidget() == menu);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(actions.at(1)).center());
        }));
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(shell->controller()->section.get(), QStringLiteral("/settings"));
    }

    // The shell can go while its user menu is open (a sign-out elsewhere, a restart, a branch
    // switch): the menu goes with it.
    void userMenuOpenWhileTheShellGoes_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("a new shell in its place") << true;
        QTest::newRow("the window closed") << false;
    }
    void userMenuOpenWhileTheShellGoes()
    {
        QFETCH(bool, replace);
        signIn(QStringLiteral("admin"));
        ShellPage* shell = openShell(1280);
        // Guarded pointers turn null when their widgets are deleted, which is how the test sees
        // that both are gone.
        QPointer<QWidget> face = userMenuOnScreen_(shell);
        QPointer<QMenu> open;
        QVERIFY(whileUserMenuOpen_(face, [&](QMenu* menu) {
            open = menu;
            // Started without waiting for it, since this code runs while the menu is open. The
            // other branch destroys the window on the spot.
            if (replace)
                detached(root_->offAll(QStringLiteral("/app")));
            else
                root_.reset();
        }));
        QTRY_VERIFY(!face);
        QTRY_VERIFY(!open);
        QVERIFY(!QApplication::activePopupWidget());
        // Only this branch still has a window; in the other one root_ is null.
        if (replace)
            QVERIFY(qobject_cast<ShellPage*>(root_->currentPage()));
    }

    void userMenuLogoutWhileActingReturnsToTheOwner()
    {
        signIn(QStringLiteral("admin"));
        QVERIFY(runTask(session_->enterStaff(2)).value.has_value());
        ShellPage* shell = openShell(1280);
        // The action at index 2 is the logout, in the order checked by userMenuEntriesAndPlace().
        QVERIFY(whileUserMenuOpen_(userMenuOnScreen_(shell), [&](QMenu* menu) {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(menu->actions().at(2)).center());
        }));
        QVERIFY(QTest::qWaitFor([&] { return !session_->isActing(); }, 3000));
        QCOMPARE(bo_.log().count(QStringLiteral("staff_login_back")), 1);
        // While acting, logging out only ends the staff login: one request to go back to the owner
        // and no sign-out of the owner's session.
        QCOMPARE(f_.signOuts(), 0);
    }

    void theSidebarKeepsItsPlaceAcrossALanguageSwitch_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("to German") << "de";
        QTest::newRow("to Arabic, right to left") << "ar";
    }
    // A new language builds the frame again; its sidebar opens where the old one was scrolled to.
    void theSidebarKeepsItsPlaceAcrossALanguageSwitch()
    {
        QFETCH(QString, language);
        signIn(QStringLiteral("admin"));
        // A low window, so that the sidebar's entries do not fit and it has something to scroll.
        ShellPage* shell = shell_.openShell(1280, 560);
        QVERIFY(shell);
        // The old frame is deleted once the new one stands, so it is held by a guarded pointer.
        const QPointer<ShellFrame> before = shell->frame();
        QVERIFY(before && before->isWide());
        QScrollBar* bar =
            static_cast<WideFrame*>(before.data())->sidebar()->findChild<QScrollArea*>()->verticalScrollBar();
        // The range is known only after layout. Waiting for more than 40 puts the halfway point at
        // 20 or beyond, clearly different from a sidebar that opens at the top.
        QTRY_VERIFY(bar->maximum() > 40);
        const int y = bar->maximum() / 2;
        bar->setValue(y);

        Translation::instance().setLanguage(language);
        // A new frame is required to exist first, because before.data() becomes null once the old
        // one is deleted and two nulls would say nothing.
        QTRY_VERIFY(shell->frame() && shell->frame() != before.data());
        auto* after = qobject_cast<WideFrame*>(shell->frame());
        QVERIFY(after);
        QScrollBar* next = after->sidebar()->findChild<QScrollArea*>()->verticalScrollBar();
        // Polled, since the new scroll bar can take the value only when its own range has been
        // laid out.
        QTRY_COMPARE(next->value(), y);
        // The language belongs to a shared instance, so leaving it changed could affect the tests
        // that run next.
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    void entriesFollowThePermissions()
    {
        signIn(QStringLiteral("cashier"));
        ShellPage* shell = openShell(1280);
        auto* wide = static_cast<WideFrame*>(shell->frame());
        const auto setPermissions = [this](const Json& permissions) {
            Json profile = session_->profile.get();
            profile["permissions"] = permissions;
            session_->profile.set(profile);
        };
        setPermissions(Json::object());
        // Removal is polled while the arrival of an entry below is checked at once: a new entry
        // must be there when set() returns, but an old one may be deleted a little later.
        QTRY_VERIFY(!wide->sidebar()->findChild<QWidget*>(QStringLiteral("/sales")));
        setPermissions(Json{{"sales", true}});
        QVERIFY(wide->sidebar()->findChild<QWidget*>(QStringLiteral("/sales")));
        root_->resize(800, 760);
        QTest::qWait(30);
        auto* phone = static_cast<PhoneFrame*>(shell->frame());
        QVERIFY(phone->bottomBar()->findChild<QWidget*>(QStringLiteral("/settings")));
        // Customers takes the third place of the bar from settings, without a new frame being
        // built.
        setPermissions(Json{{"customers", true}});
        QVERIFY(phone->bottomBar()->findChild<QWidget*>(QStringLiteral("/customers")));
        QTRY_VERIFY(!phone->bottomBar()->findChild<QWidget*>(QStringLiteral("/settings")));
    }

    void gallery()
    {
        for (int width : {1280, 800}) {
            const QString name = QStringLiteral("shell_%1").arg(width);
            page_test::renderGallery(
                name,
                [&]() -> std::unique_ptr<Navigator> {
                    // The order matters: the previous window goes first, so its pages do not live
                    // through the clearing of the scoped data or the new sign-in.
                    root_.reset();
                    Scoped::clear();
                    signIn(QStringLiteral("admin"));
                    openShell(width);
                    // Hands the window over to the gallery and leaves root_ null, so the reset at
                    // the start of the next build then has nothing to destroy.
                    return std::move(root_);
                },
                80);
        }
    }
};

// Supplies main() with the application object that widgets need. The .moc include below is
// required because a Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TstShell)
#include "tst_shell.moc"
