// The route tables: how each shell route reads its argument, the transitions, the placeholder
// for unknown names, and the navigation helpers over a real root and shell navigator.
#include "app/i18n/app_translations.h"
#include "app/routes/app_pages.h"
#include "app/routes/section_routes.h"
#include "core/state/locator.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/common/coming_soon_page.h"
#include "features/dashboard/page/dashboard_page.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"
#include "ui/kit/feedback/state_view.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/nav_lookup.h"
#include "ui/nav/navigator.h"

#include <QLabel>
#include <QTest>

#include <stdexcept>

namespace {

// Gives an empty string for a null navigator or one with no current route, so a comparison fails
// with a readable mismatch instead of reading through a null pointer.
QString nameOf(const Navigator* nav)
{
    const RouteSettings* r = nav ? nav->currentRoute() : nullptr;
    return r ? r->name : QString();
}

// A root navigator over the real root table, and the shell navigator (id 1) over the shell's.
struct Navigators {
    // Built from the real table's factory, and made the root navigator in the constructor, so
    // AppNav calls in a test body reach it from the first line on. Members are destroyed in
    // reverse order, so the shell navigator goes before the root.
    std::unique_ptr<Navigator> root = std::make_unique<Navigator>(AppPages::table().factory());
    // Stays null until makeShell() runs. Tests use that gap to check what AppNav does while there
    // is no shell.
    std::unique_ptr<Navigator> shell;
    Navigators() { root->makeRoot(); }
    // Registers the id before start(), so the shell can already be found under the id when its
    // first page opens. With no name given, start() receives an empty one and the shell opens on
    // the dashboard.
    void makeShell(const QString& first = QString())
    {
        shell = std::make_unique<Navigator>(SectionRoutes::factory());
        shell->registerId(AppNav::kShellNavigatorId);
        shell->start(first);
    }
};

} // namespace

// The store and the language are set up once for the whole class, while each test builds its own
// Navigators and so starts with empty stacks. What the tests change in process-wide state (the
// lookup, the shell wait, the locator) is put back in cleanup(), which runs after every test and
// every data row. A new test that sets other global state has to undo it there too.
class TstRoutes : public QObject {
    Q_OBJECT

    std::unique_ptr<TempStore> store_;

private Q_SLOTS:
    // The language is fixed to English because later tests compare page titles with English text.
    void initTestCase()
    {
        store_ = std::make_unique<TempStore>();
        AppTranslations::start();
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    // An empty lookup removes the one set in sectionsTakeTheirLabelAndFade(), whose label and icon
    // would otherwise show up in later tests. The zero wait replaces the short waits set by the
    // two tests of AppNav::to().
    void cleanup()
    {
        NavLookup::set({});
        AppNav::setShellWait(0, {});
        Locator::reset();
    }

    // Arguments and results are written as JSON text. The bare word "error" is not valid JSON, so
    // it cannot be mistaken for a result: a text result would carry its own quotes, as "\"all\""
    // does.
    void argumentCoercion_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected"); // JSON, or "error"
        // The fraction is dropped, not rounded: 12.7 gives 12, where rounding would give 13.
        QTest::newRow("repair id cut") << "/repairs/detail"
                                       << "12.7"
                                       << "12";
        // An id the page needs falls back to 0 when absent. Compare the optional ids further down,
        // which stay null.
        QTest::newRow("repair id absent") << "/repairs/detail"
                                          << "null"
                                          << "0";
        // Digits inside a text are not parsed: the id must arrive as a JSON number.
        QTest::newRow("repair id as text") << "/repairs/detail"
                                           << "\"12\""
                                           << "error";
        // Tells truncation from flooring, which agree on positive numbers: flooring -3.9 would
        // give -4.
        QTest::newRow("negative id cut towards zero") << "/customers/detail"
                                                      << "-3.9"
                                                      << "-3";
        // 1e30 lies far above the 64-bit range, and a plain C++ cast of it would be undefined. The
        // expected value is the largest signed 64-bit integer, 2^63 - 1, so the id is clamped.
        QTest::newRow("huge id stays in range") << "/trading/detail"
                                                << "1e30"
                                                << "9223372036854775807";
        // Here null is a meaning of its own, no client chosen, so it must not turn into 0 as it
        // does for a repair id.
        QTest::newRow("sales client none") << "/sales/history"
                                           << "null"
                                           << "null";
        // An optional id that is present is cut like a required one: 4.9 gives 4.
        QTest::newRow("sales client") << "/sales/history"
                                      << "4.9"
                                      << "4";
        QTest::newRow("supplier for purchase") << "/purchases/new"
                                               << "null"
                                               << "null";
        QTest::newRow("debt account") << "/debts/account"
                                      << "7"
                                      << "7";
        // Unlike the supplier of a new purchase, which stays null, the supplier account needs an
        // id and gets 0.
        QTest::newRow("supplier account") << "/purchases/supplier"
                                          << "null"
                                          << "0";
        // This route hands its argument on untouched, so the filter map arrives as it was given.
        QTest::newRow("repairs filter unchanged") << "/repairs"
                                                  << R"({"status":"ready"})"
                                                  << R"({"status":"ready"})";
        QTest::newRow("products tab text") << "/products"
                                           << "\"parts\""
                                           << "\"parts\"";
        // The products tab is read from a bare text only. A map gives "all", even when it has a
        // "tab" key.
        QTest::newRow("products tab from map") << "/products"
                                               << R"({"tab":"parts"})"
                                               << "\"all\"";
        QTest::newRow("part log copy") << "/parts/log"
                                       << R"({"p_id":2})"
                                       << R"({"p_id":2})";
        // Anything but a map becomes an empty map, so the page can look up keys without checking
        // the type first.
        QTest::newRow("part log not a map") << "/parts/log"
                                            << "[1]"
                                            << "{}";
        // The reverse of the products tab: here the tab is read from a map, and a bare text falls
        // back to "today".
        QTest::newRow("hr tab from text") << "/employees/hr"
                                          << "\"payroll\""
                                          << "\"today\"";
        QTest::newRow("hr tab from map") << "/employees/hr"
                                         << R"({"tab":"payroll"})"
                                         << "\"payroll\"";
        // A number under "tab" is turned into text, 3 into "3", and not refused as a text id is.
        QTest::newRow("hr tab number as text") << "/employees/hr"
                                               << R"({"tab":3})"
                                               << "\"3\"";
        // Three rules in one row: the id is cut from 7.5 to 7, the missing tab becomes "pay", and
        // the month passes through.
        QTest::newRow("hr employee") << "/employees/hr/employee"
                                     << R"({"id":7.5,"month":"2024-05"})"
                                     << R"({"id":7,"tab":"pay","month":"2024-05"})";
        // With no argument the result still has all three keys, each with its default, so the page
        // finds the same shape as before.
        QTest::newRow("hr employee absent") << "/employees/hr/employee"
                                            << "null"
                                            << R"({"id":0,"tab":"pay","month":null})";
        // The rule that an id must be a number holds inside a map as well.
        QTest::newRow("hr employee id as text") << "/employees/hr/employee"
                                                << R"({"id":"7"})"
                                                << "error";
        // The map is reduced to the bare id, cut from 9.2 to 9.
        QTest::newRow("guide fault id") << "/guide"
                                        << R"({"id":9.2})"
                                        << "9";
        // A bare 9 is not taken for the id: without a map the guide opens with no fault chosen.
        QTest::newRow("guide not a map") << "/guide"
                                         << "9"
                                         << "null";
        // A map without a type counts as a repair invoice. The next row shows that a given type is
        // kept.
        QTest::newRow("repair invoice") << "/invoices/view"
                                        << R"({"id":5})"
                                        << R"({"type":"repair","id":5})";
        QTest::newRow("sale invoice") << "/invoices/view"
                                      << R"({"type":"sale","id":5})"
                                      << R"({"type":"sale","id":5})";
        // The dashboard reads no argument, so the 5 is dropped and does not reach the page.
        QTest::newRow("no argument read") << "/dashboard"
                                          << "5"
                                          << "null";
        // An unknown name gives null instead of throwing, which lets the placeholder open whatever
        // the caller passed.
        QTest::newRow("unknown route") << "/nowhere"
                                       << "5"
                                       << "null";
    }

    // Runs once for each row above. The error branch has to return early, because "error" is not
    // JSON and parsing it further down would throw.
    void argumentCoercion()
    {
        QFETCH(QString, route);
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        const Json arg = Json::parse(argument.toStdString());
        if (expected == QLatin1String("error")) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SectionRoutes::argument(route, arg));
            return;
        }
        // Both sides are dumped from parsed JSON, so spacing in the expected text does not matter,
        // and a failure prints the two values.
        QCOMPARE(QString::fromStdString(SectionRoutes::argument(route, arg).dump()),
                 QString::fromStdString(Json::parse(expected.toStdString()).dump()));
    }

    void shellNavigatorPagesAndTransitions()
    {
        Navigators n;
        n.makeShell();
        // Made without a route name: the dashboard.
        QVERIFY(qobject_cast<DashboardPage*>(n.shell->currentPage()));

        // onSheetRoute() builds the page along with its transition. No navigator takes this page
        // over, so the test deletes it itself.
        PageRoute detail = SectionRoutes::onSheetRoute({QStringLiteral("/repairs/detail"), 12.7});
        QCOMPARE(detail.transition, RouteTransition::SharedAxisX);
        // Opening takes 200 ms and going back 160 ms, unlike the root table, where both directions
        // last equally long.
        QCOMPARE(detail.forward, std::chrono::milliseconds(200));
        QCOMPARE(detail.reverse, std::chrono::milliseconds(160));
        delete detail.page;
        PageRoute more = SectionRoutes::onSheetRoute({QStringLiteral("/more"), nullptr});
        QCOMPARE(more.transition, RouteTransition::FadeThrough);
        delete more.page;

        // A name no row holds: the placeholder for that very name.
        detached(n.shell->push(QStringLiteral("/settings/unknown-thing")));
        // The cast gives null for any other page type, so the check after it has to pass before
        // the pointer is used.
        auto* soon = qobject_cast<ComingSoonPage*>(n.shell->currentPage());
        QVERIFY(soon);
        QCOMPARE(soon->routeName(), QStringLiteral("/settings/unknown-thing"));
        // If the page had no title line, the left side would be an empty string and the comparison
        // would fail.
        QCOMPARE(soon->titleLine() ? ComingSoonPage::titleFor(soon->routeName()) : QString(),
                 QStringLiteral("Coming in the next update"));

        // A text where an id belongs makes no route, and the error is reported.
        const QStringList before = n.shell->routeNames();
        // Has to stand before the push. It keeps the expected message out of the output, and it
        // also fails the test if no such message comes.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("/repairs/detail.*must be a number")));
        detached(n.shell->push(QStringLiteral("/repairs/detail"), "abc"));
        // The refused route leaves the stack as it was, without a half-made entry.
        QCOMPARE(n.shell->routeNames(), before);
    }

    void sectionsTakeTheirLabelAndFade()
    {
        // Stands in for the shell's menu with a single entry. Every other name gives nullopt,
        // which the inner route at the end of this test relies on.
        NavLookup::set([](const QString& route) -> std::optional<NavEntry> {
            if (route == QLatin1String("/purchases"))
                return NavEntry{route, QStringLiteral("nav.purchases"), TvIcon::regular(0xE4D6)};
            return std::nullopt;
        });
        PageRoute section = SectionRoutes::onSheetRoute({QStringLiteral("/purchases"), nullptr});
        QCOMPARE(section.transition, RouteTransition::FadeThrough);
        auto* page = qobject_cast<ComingSoonPage*>(section.page);
        QVERIFY(page);
        // titleFor() takes the section's label from the lookup set above, while the page itself,
        // checked below, shows the general placeholder title.
        QCOMPARE(ComingSoonPage::titleFor(QStringLiteral("/purchases")), QStringLiteral("Purchases"));
        QCOMPARE(page->stateView()->spec().icon, TvIcon::regular(0xE4D6));
        QCOMPARE(page->stateView()->spec().title.text(), QStringLiteral("Coming in the next update"));
        // The text is optional. Should it be missing, the comparison is made with a default UiText
        // instead of reading an empty optional.
        QCOMPARE(page->stateView()->spec().text.value_or(UiText()).text(),
                 QStringLiteral("This screen is being rebuilt with the new design."));
        delete section.page;
        // The lookup has no entry for this name, so the page gets the fallback icon and not that
        // of the section it belongs to. As an inner page it also slides along the axis instead of
        // fading.
        PageRoute inner = SectionRoutes::onSheetRoute({QStringLiteral("/purchases/supplier"), 1});
        QCOMPARE(inner.transition, RouteTransition::SharedAxisX);
        QCOMPARE(qobject_cast<ComingSoonPage*>(inner.page)->stateView()->spec().icon, ComingSoonPage::kFallbackIcon);
        delete inner.page;
    }

    // The transition is carried as an int, which QtTest can store and print without registering
    // the enum.
    void rootTable_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("transition");
        QTest::addColumn<int>("ms");
        using T = RouteTransition;
        // Splash, update and maintenance share the slower 300 ms fade.
        QTest::newRow("splash") << "/splash" << int(T::Fade) << 300;
        QTest::newRow("login") << "/login" << int(T::FadeThrough) << 220;
        QTest::newRow("register") << "/register" << int(T::SharedAxisX) << 220;
        QTest::newRow("forgot") << "/forgot" << int(T::SharedAxisX) << 220;
        QTest::newRow("connection check") << "/connection-check" << int(T::SharedAxisX) << 220;
        QTest::newRow("shell") << "/app" << int(T::FadeThrough) << 220;
        // The two forms opened to enter something new, this one and the trading form, slide up.
        // Editing a repair moves along the axis.
        QTest::newRow("repair add") << "/repairs/add" << int(T::SlideUp) << 220;
        QTest::newRow("repair edit") << "/repairs/edit" << int(T::SharedAxisX) << 220;
        QTest::newRow("repair print") << "/repairs/print" << int(T::SharedAxisX) << 220;
        QTest::newRow("trading form") << "/trading/form" << int(T::SlideUp) << 220;
        QTest::newRow("update") << "/update" << int(T::Fade) << 300;
        QTest::newRow("maintenance") << "/maintenance" << int(T::Fade) << 300;
        QTest::newRow("delete account") << "/settings/delete-account" << int(T::SharedAxisX) << 220;
        // Fades like the splash, but in 220 ms, so the duration does not follow from the
        // transition.
        QTest::newRow("scan") << "/scan" << int(T::Fade) << 220;
    }

    void rootTable()
    {
        QFETCH(QString, route);
        QFETCH(int, transition);
        QFETCH(int, ms);
        // Checked first, so that a missing row fails here and is not judged by whatever
        // definition() gives for a name it does not hold.
        QVERIFY(AppPages::table().contains(route));
        const RouteDef& d = AppPages::table().definition(route);
        QCOMPARE(int(d.transition), transition);
        QCOMPARE(d.forward.count(), ms);
        QCOMPARE(d.reverse.count(), ms);
    }

    void everyRouteIsNamedOnce()
    {
        // A built area's route takes the place of its placeholder, never a second row.
        QStringList root;
        for (const RouteDef& d : AppPages::routes())
            root << d.name;
        // A set drops duplicates, so the sizes differ as soon as a name occurs twice: /a, /b, /a
        // gives 2 against 3.
        QCOMPARE(QSet<QString>(root.begin(), root.end()).size(), root.size());
        const QStringList sections = SectionRoutes::names();
        QCOMPARE(QSet<QString>(sections.begin(), sections.end()).size(), sections.size());
        // An empty list would pass the size check, 0 against 0. These two names show that the
        // table is really filled.
        QVERIFY(sections.contains(QStringLiteral("/repairs/detail")));
        QVERIFY(sections.contains(QStringLiteral("/dashboard")));
    }

    void anUnknownRootRouteOpensThePlaceholder()
    {
        Navigators n;
        n.root->start(QStringLiteral("/nowhere"));
        auto* page = qobject_cast<ComingSoonPage*>(n.root->currentPage());
        QVERIFY(page);
        // On the root navigator the placeholder is given /404, while in the shell it keeps the
        // name that was asked for.
        QCOMPARE(page->routeName(), QStringLiteral("/404"));
        QCOMPARE(ComingSoonPage::titleFor(page->routeName()), QStringLiteral("Coming in the next update"));
    }

    void sectionBackAndClose()
    {
        Navigators n;
        // A root page but the shell's own: the test makes the shell navigator itself.
        n.root->start(QStringLiteral("/login"));
        // Without a shell a section change does nothing.
        AppNav::section(QStringLiteral("/customers"));
        // The call must not fall back to the root navigator and change its stack.
        QCOMPARE(n.root->routeNames(), QStringList{QStringLiteral("/login")});

        // Builds a stack of three pages: dashboard, repairs and one repair. The section change
        // below has to replace all of them, not just the top one.
        n.makeShell(QStringLiteral("/dashboard"));
        detached(n.shell->push(QStringLiteral("/repairs")));
        detached(n.shell->push(QStringLiteral("/repairs/detail"), 3));
        AppNav::section(QStringLiteral("/customers"));
        QCOMPARE(n.shell->routeNames(), QStringList{QStringLiteral("/customers")});
        AppNav::section(QStringLiteral("/customers"));
        // Choosing the section that is already open leaves one entry, not a second copy on top.
        QCOMPARE(n.shell->routeNames(), QStringList{QStringLiteral("/customers")});

        // A dialog on the root navigator over a section's first page: back closes the dialog.
        detached(n.root->showOverlay(new QLabel(QStringLiteral("dialog")), OverlayOptions{}));
        QVERIFY(n.root->canPop());
        AppNav::back();
        // Polls, because the dialog may leave the stack only after its closing transition.
        QTRY_VERIFY(!n.root->canPop());
        // Nothing left to close: nothing happens.
        AppNav::back();
        // Both stacks keep their last page: back never empties a navigator.
        QCOMPARE(n.shell->routeNames(), QStringList{QStringLiteral("/customers")});
        QCOMPARE(n.root->routeNames(), QStringList{QStringLiteral("/login")});

        detached(n.shell->push(QStringLiteral("/customers/detail"), 4));
        // With a second page in the shell, back takes that page and leaves the root alone.
        AppNav::back();
        QTRY_COMPARE(n.shell->routeNames(), QStringList{QStringLiteral("/customers")});
    }

    void toWaitsForTheShellAndResultsMatchByType()
    {
        Navigators n;
        // Any root page but the shell's own: the test makes the shell navigator itself, late.
        n.root->start(QStringLiteral("/login"));
        // Ten waits of 20 ms make about 200 ms, so the shell made after 50 ms below still comes in
        // time.
        AppNav::setShellWait(10, std::chrono::milliseconds(20));
        // The task starts without being awaited: the push is seen below before runTask() is
        // called.
        auto pending = AppNav::to<int>(QStringLiteral("/repairs/detail"), 17);
        QTest::qWait(50);
        n.makeShell();
        QTRY_COMPARE(nameOf(n.shell.get()), QStringLiteral("/repairs/detail"));
        QVERIFY(n.shell->currentRoute()->arguments == Json(17));
        // The caller asked for an int. A text result must still end the wait, but with no value,
        // so that the caller does not hang.
        n.shell->pop(QStringLiteral("not an int"));
        auto out = runTask(std::move(pending), 2000);
        QVERIFY(out.finished);
        // Two levels: out.value is what the task returned, and the optional inside it is the typed
        // result, empty here.
        QVERIFY(!out.value->has_value());

        // The shell exists now, so the page is pushed within the call and the pop can follow at
        // once.
        auto asked = AppNav::to<int>(QStringLiteral("/customers/detail"), 2);
        n.shell->pop(5);
        auto got = runTask(std::move(asked), 2000);
        // The -1 stands for a missing result, so it cannot pass for the expected 5.
        QCOMPARE(got.value->value_or(-1), 5);

        // Full-screen pages go on the root navigator, above the shell.
        auto full = AppNav::full<bool>(QStringLiteral("/repairs/add"));
        QCOMPARE(nameOf(n.root.get()), QStringLiteral("/repairs/add"));
        // Closes the page on the root navigator and hands true to the task waiting in full().
        AppNav::close(true);
        auto closed = runTask(std::move(full), 2000);
        QVERIFY(closed.value->value_or(false));
    }

    void toWithoutAShellEndsOnTheRoot()
    {
        Navigators n;
        n.root->start(QStringLiteral("/splash-less"));
        // Three waits of 10 ms, so the call gives up on the shell after about 30 ms.
        AppNav::setShellWait(3, std::chrono::milliseconds(10));
        detached(AppNav::to(QStringLiteral("/notifications")));
        // Right after the call nothing has moved: the root is used only once the wait has run out.
        // The route also keeps the name it was started with, although the table does not hold it.
        QCOMPARE(nameOf(n.root.get()), QStringLiteral("/splash-less"));
        QTRY_COMPARE(nameOf(n.root.get()), QStringLiteral("/notifications"));
    }
};

// The pages are widgets, so the test needs the application object this macro makes. The moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstRoutes)
#include "tst_routes.moc"
