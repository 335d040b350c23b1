// The branch switcher: which row can be tapped, the switch against the test back office over
// real HTTP with the toast that follows, a failed switch, and the way to the branches page.
#include "app/routes/section_routes.h"
#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/state/locator.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/settings/branch_switcher.h"
#include "features/settings/branch_tile.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/navigator.h"
#include "ui/theme/icon_label.h"

#include <QAbstractButton>
#include <QtTest/QtTest>

namespace {

// Drives the branch switcher inside a small stand-up of the application's navigation: a root
// navigator whose page is a shell navigator, with placeholder widgets for the other pages. Before
// each test init signs in as admin at store 1001 and empties the request log, so the request
// counts cover what the test itself caused. The tests open the sheet through showBranchSwitcher
// and click in it, or call switchBranch directly. What happened is then read from the request log,
// the token, the session, the toast and the routes of both navigators.
const QString kKadikoy = QStringLiteral("Kestrel Phone Repair – Kadıköy");
const QString kBesiktas = QStringLiteral("Kestrel Phone Repair – Beşiktaş");

// The text must match exactly. isVisibleTo asks whether the line would be seen if w were shown, so
// a line hidden inside the tile does not count.
bool showsText(const QWidget* w, const QString& text)
{
    for (const TextLine* line : w->findChildren<TextLine*>()) {
        if (line->text() == text && line->isVisibleTo(w))
            return true;
    }
    return false;
}

// Looks for the icon's presence alone, without asking whether it is visible, so a tile passes as
// having no swap sign only if it holds no such icon at all.
bool showsSwap(const QWidget* w)
{
    for (const IconLabel* icon : w->findChildren<IconLabel*>()) {
        if (icon->icon() == BranchTile::kSwapIcon)
            return true;
    }
    return false;
}

} // namespace

class TstBranchSwitcher : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Refers into f_, so f_ has to stay declared above it: members are initialised in the order of
    // their declaration.
    BackofficeFixture& bo_ = f_.bo();
    SessionService* session_ = nullptr;
    std::unique_ptr<Navigator> root_;

    // The root navigator with a shell navigator (id 1) as its first page, as the signed-in
    // application has them; every route of either is a plain widget named after it.
    void openRoot()
    {
        root_ = std::make_unique<Navigator>([](const RouteSettings& s) {
            QWidget* page = page_test::placeholder(s.name);
            // Only "/app" gets a navigator of its own. Any other route name, a branches page on
            // the shell included, ends in a placeholder, so the tests need no real page behind it.
            if (s.name == QLatin1String("/app")) {
                auto* shell = new Navigator([](const RouteSettings& inner) {
                    return PageRoute{page_test::placeholder(inner.name), RouteTransition::None,
                                     std::chrono::milliseconds(0), std::chrono::milliseconds(0)};
                });
                // The manage test finds this navigator again by the same id, through
                // Navigator::byId.
                shell->registerId(AppNav::kShellNavigatorId);
                shell->start(QStringLiteral("/more"));
                page = shell;
            }
            return PageRoute{page, RouteTransition::None, std::chrono::milliseconds(0), std::chrono::milliseconds(0)};
        });
        root_->makeRoot();
        root_->resize(800, 760);
        root_->start(QStringLiteral("/app"));
        root_->show();
        QVERIFY(QTest::qWaitForWindowExposed(root_.get()));
    }

    // Searches the root navigator's current page only, and gives null when there is no root, no
    // page or no sheet in that page. The tests therefore use it both to find the sheet and to tell
    // that it has closed.
    BranchSwitcherSheet* sheet() const
    {
        QWidget* top = root_ ? root_->currentPage() : nullptr;
        if (!top)
            return nullptr;
        // findChild looks at descendants only, so a page that is itself the sheet has to be
        // recognised first.
        if (auto* s = qobject_cast<BranchSwitcherSheet*>(top))
            return s;
        return top->findChild<BranchSwitcherSheet*>();
    }

    // Starts the switcher without waiting for its task to end, then polls sheet() for up to 5
    // seconds. Null means that it did not appear, so callers check the result before using it.
    BranchSwitcherSheet* openSheet()
    {
        detached(showBranchSwitcher());
        if (!QTest::qWaitFor([this] { return sheet() != nullptr; }, 5000))
            return nullptr;
        return sheet();
    }

    // Replaces only the branches in a copy of the profile and sets the copy back, so the rest of
    // the profile stays as signing in left it. The tests call it before they open the sheet.
    void setBranches(const Json& branches)
    {
        Json profile = session_->profile.get();
        profile["branches"] = branches;
        session_->profile.set(profile);
    }

    int currentStore() const { return int(JsonRead::intv(session_->store(), "s_code")); }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init()
    {
        f_.setUp();
        session_ = f_.session();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        QCOMPARE(currentStore(), 1001);
        openRoot();
        // Drops what signing in has logged, so that a count of 0 or 1 in a test refers to the
        // test's own requests.
        bo_.log().clear();
    }

    // The navigators and their pages go before the fixture, so no page outlives the session and
    // the back office it was opened with.
    void cleanup()
    {
        root_.reset();
        f_.tearDown();
    }

    // The columns hold JSON text that the test parses, which keeps the number 1 apart from the
    // text "1". The "word" row shows that a text is not taken as current merely for being there:
    // "true" counts, "yes" does not.
    void theCurrentStoreCannotBeTapped_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("other");
        QTest::newRow("boolean") << "true"
                                 << "false";
        QTest::newRow("number") << "1"
                                << "0";
        QTest::newRow("digit text") << R"("1")"
                                    << R"("0")";
        QTest::newRow("word") << R"("true")"
                              << R"("yes")";
        QTest::newRow("absent on the other") << "true"
                                             << "";
    }
    void theCurrentStoreCannotBeTapped()
    {
        QFETCH(QString, current);
        QFETCH(QString, other);
        Json here = {
            {"s_code", 1001}, {"name", kKadikoy.toStdString()}, {"current", Json::parse(current.toStdString())}};
        Json there = {{"s_code", 1002}, {"name", kBesiktas.toStdString()}};
        // An empty column leaves the key out altogether instead of setting it to some false value.
        if (!other.isEmpty())
            there["current"] = Json::parse(other.toStdString());
        // The current store comes second, and the tiles are expected in this same order: it is not
        // moved to the top.
        setBranches(Json::array({there, here}));

        BranchSwitcherSheet* s = openSheet();
        QVERIFY(s);
        QCOMPARE(s->tiles().size(), 2);
        BranchTile* otherTile = s->tiles().at(0);
        BranchTile* hereTile = s->tiles().at(1);

        QVERIFY(hereTile->isCurrent());
        QVERIFY(!hereTile->isActive());
        QVERIFY(showsText(hereTile, kKadikoy));
        QVERIFY(showsText(hereTile, tx(QStringLiteral("branches.here"))));
        QVERIFY(!showsSwap(hereTile));

        QVERIFY(!otherTile->isCurrent());
        QVERIFY(otherTile->isActive());
        QVERIFY(!showsText(otherTile, tx(QStringLiteral("branches.here"))));
        QVERIFY(showsSwap(otherTile));

        page_test::click(hereTile);
        // Waits for the back office to come to rest first, so that a request sent by the click
        // would be in the log when it is counted.
        QVERIFY(bo_.settle());
        // The same pointer as before: the sheet stayed open and was not replaced by a new one.
        QCOMPARE(sheet(), s);
        QCOMPARE(bo_.log().count(QStringLiteral("branches")), 0);
    }

    void tappingAnotherStoreClosesTheSheetThenSwitches()
    {
        const QString oldToken = AppStorage::token().value_or(QString());
        BranchSwitcherSheet* s = openSheet();
        QVERIFY(s);
        QCOMPARE(s->tiles().size(), 2);
        BranchTile* besiktas = nullptr;
        // Picked by store code, since the order of the demo shop's branches is not part of this
        // test.
        for (BranchTile* t : s->tiles()) {
            if (t->branch().code == 1002)
                besiktas = t;
        }
        QVERIFY(besiktas);

        // Three states: empty if no request came, true if the sheet was still open when it came,
        // false if it had closed. Only the last one passes.
        std::optional<bool> openWhenAsked;
        connect(&bo_.server(), &BackofficeServer::requestReceived, this, [&](const HttpRequest& r) {
            if (r.endpoint == QLatin1String("branches"))
                openWhenAsked = sheet() != nullptr;
        });
        page_test::click(besiktas);
        QVERIFY(QTest::qWaitFor([this] { return f_.restarts() == 1; }, 5000));
        // The handler holds openWhenAsked by reference, so it is removed before that variable goes
        // out of scope.
        disconnect(&bo_.server(), &BackofficeServer::requestReceived, this, nullptr);

        QCOMPARE(openWhenAsked, std::optional<bool>(false));
        QCOMPARE(bo_.log().count(QStringLiteral("branches")), 1);
        const HttpRequest sent = bo_.log().last(QStringLiteral("branches"));
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(DemoShop::textOf(sent.body, "action"), QStringLiteral("switch"));
        // The code has to travel as a JSON number; the text "1002" would not pass.
        QVERIFY(sent.body["s_code"].is_number_integer());
        QCOMPARE(sent.body["s_code"].get<int>(), 1002);

        // The session is now the other store's, under the token the switch gave.
        QCOMPARE(currentStore(), 1002);
        QVERIFY(AppStorage::token().value_or(QString()) != oldToken);
        QVERIFY(QTest::qWaitFor([] { return Toast::current() != nullptr; }, 2000));
        QCOMPARE(Toast::current()->text(), QStringLiteral("Switched to ") + kBesiktas);
        QCOMPARE(Toast::current()->color(), AppColors::success);
    }

    void aFailedSwitchShowsTheErrorAndKeepsTheSession_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("code");
        QTest::newRow("refused") << "refused" << QStringLiteral("forbidden");
        QTest::newRow("connection dropped") << "dropped" << ApiException::kNoConnection;
        QTest::newRow("unknown store") << "unknown" << QStringLiteral("not_found");
    }
    void aFailedSwitchShowsTheErrorAndKeepsTheSession()
    {
        QFETCH(QString, failure);
        QFETCH(QString, code);
        int sCode = 1002;
        if (failure == QLatin1String("refused"))
            bo_.server().answerJson(QStringLiteral("branches"), 403, {{"success", false}, {"message", "forbidden"}});
        else if (failure == QLatin1String("dropped"))
            bo_.server().closeWithoutAnswer(QStringLiteral("branches"));
        else
            sCode = 4242; // a store the service does not know
        const QString oldToken = AppStorage::token().value_or(QString());
        const Json oldProfile = session_->profile.get();

        // Called without a sheet. The failure must not leave the task as an exception: it ends
        // normally and the toast carries the error.
        const auto outcome = runTask(switchBranch(Branch::from({{"s_code", sCode}, {"name", "Elsewhere"}})));
        QVERIFY(outcome.finished);
        QVERIFY(!outcome.error);
        QVERIFY(bo_.log().count(QStringLiteral("branches")) >= 1);
        QCOMPARE(bo_.log().last(QStringLiteral("branches")).body["s_code"].get<int>(), sCode);
        QVERIFY(Toast::current());
        QCOMPARE(Toast::current()->text(), ApiException::errorText(code));
        QCOMPARE(Toast::current()->color(), AppColors::danger);
        QCOMPARE(f_.restarts(), 0);
        QCOMPARE(AppStorage::token().value_or(QString()), oldToken);
        QCOMPARE(session_->profile.get(), oldProfile);
    }

    void manageOpensTheBranchesPageOnTheShell_data()
    {
        QTest::addColumn<bool>("withBranches");
        QTest::newRow("two branches") << true;
        QTest::newRow("no branches") << false;
    }
    void manageOpensTheBranchesPageOnTheShell()
    {
        QFETCH(bool, withBranches);
        if (!withBranches)
            setBranches(Json::array());
        BranchSwitcherSheet* s = openSheet();
        QVERIFY(s);
        // With no branches the sheet still opens, without tiles but with the manage button.
        QCOMPARE(s->tiles().size(), withBranches ? 2 : 0);
        QVERIFY(s->manageButton()->isVisibleTo(s));
        QCOMPARE(s->manageButton()->text(), tx(QStringLiteral("branches.manage")));

        page_test::click(s->manageButton());
        Navigator* shell = Navigator::byId(AppNav::kShellNavigatorId);
        QVERIFY(shell);
        QVERIFY(QTest::qWaitFor([shell] { return shell->routeNames().size() == 2; }, 5000));
        QCOMPARE(shell->routeNames(), (QStringList{"/more", "/settings/branches"}));
        // The root is back to its one route, so the sheet was closed and the page went onto the
        // shell, not on top of it.
        QCOMPARE(root_->routeNames(), QStringList{"/app"});
        QVERIFY(!sheet());
        QCOMPARE(bo_.log().count(QStringLiteral("branches")), 0);
    }
};

QTEST_MAIN(TstBranchSwitcher)
#include "tst_branch_switcher.moc"
