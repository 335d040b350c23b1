// The shell over real HTTP against the test back office: which sections a user sees, the frame
// by window width, moving between sections, the back request, the site card and the acting bar.
#include "app/routes/shell_routes.h"
#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/state/locator.h"
#include "core/state/navigator.h"
#include "core/storage/app_storage.h"
#include "core/widgets/app_button.h"
#include "core/widgets/page_scaffold.h"
#include "testing/backoffice/request_log.h"
#include "features/common/language_sheet.h"
#include "features/shell/acting_bar.h"
#include "features/shell/nav_items.h"
#include "features/shell/shell_controller.h"
#include "features/shell/shell_frames.h"
#include "features/shell/shell_page.h"
#include "features/shell/site_card.h"
#include "tests/features/update/page_test_support.h"
#include "tests/features/shell/shell_test_support.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

namespace {

QStringList routesOf(const QList<NavItem>& items)
{
    QStringList out;
    for (const NavItem& i : items)
        out << i.route;
    return out;
}

} // namespace

class TstShell : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();
    SessionService* session_ = nullptr;
    std::unique_ptr<Navigator> root_;

    void signIn(const QString& role) { QVERIFY(f_.signIn(role)); }

    ShellPage* openShell(int width)
    {
        root_ = shell_test::openShell(width);
        return root_ ? qobject_cast<ShellPage*>(root_->currentPage()) : nullptr;
    }

    static Navigator* content() { return ShellController::content(); }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init()
    {
        f_.setUp();
        session_ = f_.session();
    }

    void cleanup()
    {
        root_.reset();
        f_.tearDown();
    }

    void sectionOfRoutes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("section");
        QTest::newRow("detail") << "/repairs/detail" << "/repairs";
        QTest::newRow("letters only") << "/repairsx" << "/dashboard";
        QTest::newRow("trading") << "/trading/detail" << "/products";
        QTest::newRow("tradingx") << "/tradingx" << "/dashboard";
        QTest::newRow("parts log") << "/parts/log" << "/products";
        QTest::newRow("hr") << "/employees/hr/employee" << "/employees";
        QTest::newRow("notifications") << "/notifications" << "/dashboard";
        QTest::newRow("more") << "/more" << "/more";
        QTest::newRow("empty") << "" << "/dashboard";
        QTest::newRow("case") << "/Repairs" << "/dashboard";
    }
    void sectionOfRoutes()
    {
        QFETCH(QString, route);
        QFETCH(QString, section);
        QCOMPARE(sectionOf(route), section);
    }

    void visibleSectionsFollowOnlyTruePermissions_data()
    {
        QTest::addColumn<QString>("permissions");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QString>("third");
        const QStringList base{"/dashboard", "/repairs", "/guide", "/links", "/settings"};
        QTest::newRow("none") << "{}" << base << "/settings";
        QTest::newRow("text and one") << R"({"sales":"true","customers":1,"inventory":"1"})" << base << "/settings";
        QTest::newRow("inventory over customers")
            << R"({"inventory":true,"customers":true})"
            << QStringList{"/dashboard", "/repairs", "/guide", "/products", "/customers", "/links", "/settings"}
            << "/products";
        QTest::newRow("customers") << R"({"customers":true,"users":true})"
                                   << QStringList{"/dashboard", "/repairs", "/guide", "/customers", "/employees", "/links", "/settings"}
                                   << "/customers";
    }
    void visibleSectionsFollowOnlyTruePermissions()
    {
        QFETCH(QString, permissions);
        QFETCH(QStringList, visible);
        QFETCH(QString, third);
        signIn(QStringLiteral("cashier"));
        Json profile = session_->profile.get();
        profile["permissions"] = Json::parse(permissions.toStdString());
        session_->profile.set(profile);
        QCOMPARE(routesOf(visibleNav(*session_)), visible);
        QCOMPARE(routesOf(barSections(*session_)), (QStringList{"/dashboard", "/repairs", third}));
    }

    void sidebarWidthRule()
    {
        QVERIFY(qAbs(sidebarWidth(1200) - 236.0) < 1e-9);
        QVERIFY(qAbs(sidebarWidth(1600) - 266.72) < 1e-9);
        QVERIFY(qAbs(sidebarWidth(2000) - 290.0) < 1e-9);
    }

    void frameByWidthKeepsPagesAndSection()
    {
        signIn(QStringLiteral("admin"));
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
        QWidget* detail = nav->currentPage();

        root_->resize(992, 760);
        QTest::qWait(30);
        QVERIFY(shell->frame()->isWide());
        QCOMPARE(content(), nav);
        QCOMPARE(nav->routeNames(), (QStringList{"/repairs", "/repairs/detail"}));
        QCOMPARE(nav->currentPage(), detail);
        QCOMPARE(ctl->section.get(), QStringLiteral("/repairs"));
        auto* wide = static_cast<WideFrame*>(shell->frame());
        QCOMPARE(wide->sidebar()->width(), 236);
        QVERIFY(wide->sidebar()->findChild<QWidget*>(QStringLiteral("/repairs"))->property("active").toBool());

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
        QCOMPARE(nav->currentPage(), first);

        auto pushed = nav->push(QStringLiteral("/repairs/detail"), 3);
        QTest::qWait(30);
        QCOMPARE(ctl->section.get(), QStringLiteral("/repairs"));
        ctl->go(QStringLiteral("/repairs"));
        QCOMPARE(nav->routeNames(), QStringList{"/repairs"});
        QWidget* list = nav->currentPage();
        ctl->go(QStringLiteral("/repairs"));
        QCOMPARE(nav->currentPage(), list);
        ctl->go(QStringLiteral("/repairs"), Json{{"search", "ab"}});
        QCOMPARE(nav->routeNames(), QStringList{"/repairs"});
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
        QVERIFY(ctl->handleBack());
        QCOMPARE(nav->routeNames(), QStringList{"/customers"});
        QVERIFY(ctl->handleBack());
        QCOMPARE(nav->routeNames(), QStringList{"/dashboard"});
        QCOMPARE(ctl->section.get(), QStringLiteral("/dashboard"));
        QVERIFY(!ctl->handleBack());
        // The root's back request reaches the shell and closes the window instead of popping "/app".
        QVERIFY(root_->handleBack());
        QCOMPARE(root_->routeNames(), QStringList{"/app"});
        QVERIFY(!root_->isVisible());
    }

    void siteCardOnlyForAdminWithAvailableTrue_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("available");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("requests");
        QTest::newRow("admin") << "admin" << "true" << true << 1;
        QTest::newRow("admin, one") << "admin" << "1" << false << 1;
        QTest::newRow("admin, text") << "admin" << "\"true\"" << false << 1;
        QTest::newRow("technician") << "technician" << "true" << false << 0;
        QTest::newRow("cashier") << "cashier" << "true" << false << 0;
    }
    void siteCardOnlyForAdminWithAvailableTrue()
    {
        QFETCH(QString, role);
        QFETCH(QString, available);
        QFETCH(bool, shown);
        QFETCH(int, requests);
        bo_.shop().data()["site"]["available"] = Json::parse(available.toStdString());
        signIn(role);
        bo_.log().clear();
        SiteCard card;
        card.resize(400, 300);
        if (requests)
            QVERIFY(QTest::qWaitFor([&] { return card.info().has_value(); }, 3000));
        else
            QTest::qWait(100);
        QCOMPARE(int(bo_.log().count(QStringLiteral("site_info"))), requests);
        QCOMPARE(card.isVisibleTo(card.parentWidget()) || !card.isHidden(), shown);
        if (shown) {
            QCOMPARE(card.info()->shownAddress(), QStringLiteral("kestrel.sites.demo.tolvaren.test"));
            QCOMPARE(card.findChild<QWidget*>(QStringLiteral("siteEdit"))->property("target").toString(),
                     SessionService::siteBase() + QStringLiteral("/app/store/site?tab=bookings"));
        }
    }

    void siteAddressAndBookings()
    {
        SiteInfo i = SiteInfo::from(Json{{"available", true}, {"url", "HTTPS://Shop.test/x"}, {"new_bookings", 2.7}});
        QCOMPARE(i.shownAddress(), QStringLiteral("HTTPS://Shop.test/x"));
        QCOMPARE(i.newBookings, qint64(2));
        QVERIFY(!i.published);
        QVERIFY(!SiteInfo::from(Json{{"available", true}}).shown());
        QCOMPARE(SiteInfo::from(Json{{"new_bookings", 0}}).editUrl("https://w"), QStringLiteral("https://w/app/store/site"));
    }

    void actingBarInBothFramesAndBackToOwner()
    {
        signIn(QStringLiteral("admin"));
        QVERIFY(runTask(session_->enterStaff(2)).value.has_value());
        QVERIFY(session_->isActing());
        ShellPage* shell = openShell(1280);
        QVERIFY(shell->actingBar());
        QVERIFY(shell->actingBar()->isVisible());
        root_->resize(800, 760);
        QTest::qWait(30);
        QVERIFY(!shell->frame()->isWide());
        QVERIFY(shell->actingBar() && shell->actingBar()->isVisible());
        QCOMPARE(session_->role(), QStringLiteral("technician"));

        page_test::click(shell->actingBar()->backButton());
        page_test::click(shell->actingBar()->backButton());
        QVERIFY(QTest::qWaitFor([&] { return !session_->isActing(); }, 3000));
        QTest::qWait(50);
        QCOMPARE(bo_.log().count(QStringLiteral("staff_login_back")), 1);
        QVERIFY(runTask(session_->refreshMe()).value.has_value());
        QCOMPARE(session_->role(), QStringLiteral("admin"));
        QVERIFY(!shell->actingBar());
    }

    void centreButtonFollowsTheRepairRight_data()
    {
        QTest::addColumn<QString>("permissions");
        QTest::addColumn<QString>("target");
        QTest::newRow("may add repairs") << R"({"repairs_add":true})" << "/repairs/add";
        QTest::newRow("may not") << "{}" << "/scan";
        QTest::newRow("text true") << R"({"repairs_add":"true"})" << "/scan";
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
        QCOMPARE(page->place(), PageScaffold::Place::WideShell);

        root_->resize(800, 760);
        QTest::qWait(30);
        QWidget* phone = shell->frame();
        QVERIFY(phone->findChild<QWidget*>(QStringLiteral("scanButton")));
        QVERIFY(phone->findChild<LanguagePill*>());
        QVERIFY(!phone->findChild<QWidget*>(QStringLiteral("userMenu")));
        QVERIFY(!phone->findChild<QWidget*>(QStringLiteral("supportCard")));
        QVERIFY(!phone->findChild<QWidget*>(QStringLiteral("rolePill")));
        QTRY_COMPARE(page->place(), PageScaffold::Place::PhoneShell);
        QCOMPARE(page->bodyPadding().bottom() >= PageScaffold::kBottomBarLift, true);
    }

    void activeEntryFollowsTheSection()
    {
        signIn(QStringLiteral("admin"));
        ShellPage* shell = openShell(800);
        ShellController* ctl = shell->controller();
        auto* phone = static_cast<PhoneFrame*>(shell->frame());
        const auto active = [](QWidget* holder, const char* route) {
            return holder->findChild<QWidget*>(QLatin1String(route))->property("active").toBool();
        };
        QWidget* more = phone->bottomBar()->findChild<QWidget*>(QStringLiteral("/more"));
        ctl->go(QStringLiteral("/more"));
        QVERIFY(active(phone->bottomBar(), "/more"));
        QVERIFY(!active(phone->bottomBar(), "/dashboard"));
        ctl->go(QStringLiteral("/guide"));
        QVERIFY(active(phone->bottomBar(), "/more"));
        ctl->go(QStringLiteral("/repairs"));
        QVERIFY(active(phone->bottomBar(), "/repairs"));
        QVERIFY(!active(phone->bottomBar(), "/more"));
        // The same entries change their look rather than being made again.
        QCOMPARE(phone->bottomBar()->findChild<QWidget*>(QStringLiteral("/more")), more);

        ctl->go(QStringLiteral("/more"));
        root_->resize(1280, 760);
        QTest::qWait(30);
        auto* wide = static_cast<WideFrame*>(shell->frame());
        for (QWidget* entry : wide->sidebar()->findChildren<QWidget*>())
            if (entry->objectName().startsWith(QLatin1Char('/')))
                QVERIFY2(!entry->property("active").toBool(), qPrintable(entry->objectName()));
    }

    void gallery()
    {
        for (const char* mode : {"light", "dark"}) {
            ThemeService::I().setMode(QLatin1String(mode));
            for (int width : {1280, 800}) {
                const QString name = QStringLiteral("shell_%1_%2").arg(width).arg(QLatin1String(mode));
                page_test::renderGallery(name, [&]() -> std::unique_ptr<Navigator> {
                    root_.reset();
                    Scoped::clear();
                    signIn(QStringLiteral("admin"));
                    openShell(width);
                    return std::move(root_);
                }, 80);
            }
        }
        ThemeService::I().setMode(QStringLiteral("light"));
    }
};

QTEST_MAIN(TstShell)
#include "tst_shell.moc"
