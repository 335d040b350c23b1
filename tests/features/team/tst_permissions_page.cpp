// The permission matrix on a real root navigator against the test back office: the placeholders
// and the error view, the switches and their colours, the scope card by answer, the save bar's
// state through a save and a refusal, the switches kept across a language switch, and its picture.
#include "core/data/scoped.h"
#include "core/state/translation.h"
#include "features/team/permissions/permissions_page.h"
#include "features/team/permissions/scope_tile.h"
#include "features/team/team_routes.h"
#include "features/team/widgets/role_look.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/paint/text_line.h"

#include <QtTest/QtTest>

using page_test::click;

// Opens the permission matrix as a page of a real navigator and works its switches, scope tiles
// and save button by clicks, then checks the page, the toast and the requests the test back office
// logged. open() shows the page and waits until its placeholders are gone and the traffic is
// quiet, so a test that changes the stored permissions or the server's answer does so before
// calling it. Each test starts with a fresh fixture and an admin signed in, and cleanup() lets
// requests finish before the page and then the fixture go away.
class TstPermissionsPage : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // A shorthand into the fixture. Members are initialised in the order they are declared, so it
    // has to stand after f_.
    BackofficeFixture& bo_ = f_.bo();
    std::unique_ptr<Navigator> root_;

    PermissionsPage* open()
    {
        root_ = page_test::showSection(TeamRoutes::sectionRoutes(), QString::fromLatin1(TeamRoutes::kPermissions),
                                       nullptr, QSize(1100, 760));
        auto* page = qobject_cast<PermissionsPage*>(root_->currentPage());
        // The checks run in this order and stop at the first failure: the right page, a window on
        // screen, placeholders gone within five seconds, then no open requests. An error view
        // passes too, since it also replaces the placeholders.
        if (!page || !QTest::qWaitForWindowExposed(root_.get())
            || !QTest::qWaitFor([page] { return !page->skeletonShown(); }, 5000) || !bo_.settle())
            return nullptr;
        return page;
    }

    // An empty text stands for no toast, so QTRY_COMPARE can poll this until one appears.
    static QString toast() { return Toast::current() ? Toast::current()->text() : QString(); }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        Translation::instance().setLanguage(QStringLiteral("en"));
        // The toast is reached through static calls, so one left from before could be mistaken for
        // this test's.
        Toast::hide();
    }

    void cleanup()
    {
        // Requests still under way are finished while the page and the back office are both there
        // to handle them.
        QVERIFY(bo_.settleWithTick());
        Toast::hide();
        root_.reset();
        Scoped::clear();
        f_.tearDown();
    }

    void matrixAndSave()
    {
        // The stored right is the number 1 and not true. It is set before open(), because the page
        // reads the matrix when it loads.
        bo_.shop().data()["roles"]["cashier"]["sales"] = 1;
        PermissionsPage* page = open();
        QVERIFY(page);
        QVERIFY(page->matrixShown());
        ToggleSwitch* sales = page->toggle(QStringLiteral("cashier"), QStringLiteral("sales"));
        QVERIFY(sales);
        // A number does not count as granted, so the switch is off.
        QVERIFY(!sales->isChecked());
        QCOMPARE(sales->activeColor(), roleColor(QStringLiteral("cashier")));
        QCOMPARE(page->toggle(QStringLiteral("technician"), QStringLiteral("repairs_add"))->activeColor(),
                 roleColor(QStringLiteral("technician")));
        QVERIFY(page->toggle(QStringLiteral("technician"), QStringLiteral("inventory"))->isChecked());
        // Only the two staff roles have columns.
        QVERIFY(!page->toggle(QStringLiteral("admin"), QStringLiteral("sales")));
        QVERIFY(page->saveButton());
        // Nothing has been changed yet, so there is nothing to save.
        QVERIFY(!page->saveButton()->isInteractive());

        click(sales);
        QTRY_VERIFY(page->saveButton()->isInteractive());
        // Drops the requests made by signing in and loading, so the counts below belong to the
        // save alone.
        bo_.log().clear();
        click(page->saveButton());
        QTRY_COMPARE(toast(), QStringLiteral("Saved"));
        QVERIFY(bo_.settle());
        // The stored 1 goes back as a JSON true once the switch is on.
        QCOMPARE(bo_.log().last(QStringLiteral("settings_permissions")).body["matrix"]["cashier"]["sales"], Json(true));
        // A save reads the signed-in user's profile again, exactly once.
        QCOMPARE(bo_.log().count(QStringLiteral("auth_me")), 1);
        QVERIFY(!page->saveButton()->isInteractive());
        QVERIFY(sales->isChecked());
    }

    void refusedSaveStaysSavable()
    {
        PermissionsPage* page = open();
        QVERIFY(page);
        ToggleSwitch* reports = page->toggle(QStringLiteral("technician"), QStringLiteral("reports"));
        click(reports);
        QTRY_VERIFY(page->saveButton()->isInteractive());
        ReplyOverride o;
        o.response = HttpResponse::json(403, {{"success", false}, {"message", "forbidden"}});
        o.times = 1;
        // Limits the refusal to the POST that saves; together with `times` it affects a single
        // request.
        o.when = [](const HttpRequest& r) { return r.method == "POST"; };
        bo_.server().addOverride(QStringLiteral("settings_permissions"), o);
        click(page->saveButton());
        QTRY_COMPARE(toast(), tx(QStringLiteral("err.forbidden")));
        QVERIFY(bo_.settle());
        // The refused change stays on screen and the button comes back, so the same save can be
        // tried again without redoing the edit.
        QVERIFY(reports->isChecked());
        QTRY_VERIFY(page->saveButton()->isInteractive());
    }

    void scopeCard_data()
    {
        QTest::addColumn<QString>("stored"); // JSON; "absent" for none
        QTest::addColumn<bool>("card");
        QTest::addColumn<QString>("chosen"); // empty: none
        QTest::newRow("own") << "\"own\"" << true << "own";
        // A text that is not a known scope still shows the card, but no tile matches it.
        QTest::newRow("unknown") << "\"team\"" << true << "";
        QTest::newRow("absent") << "absent" << false << "";
        QTest::newRow("not a text") << "2" << false << "";
    }
    void scopeCard()
    {
        QFETCH(QString, stored);
        QFETCH(bool, card);
        QFETCH(QString, chosen);
        // Removing the key and storing a value of the wrong type are different cases, though both
        // hide the card.
        if (stored == QLatin1String("absent"))
            bo_.shop().data().erase("repairs_scope");
        else
            bo_.shop().data()["repairs_scope"] = Json::parse(stored.toStdString());
        PermissionsPage* page = open();
        QVERIFY(page);
        QCOMPARE(page->scopeCard()->isVisible(), card);
        if (!card)
            return;
        // With `chosen` empty the comparison is false for each scope, so the loop also proves that
        // no tile is chosen.
        for (const QString& value : PermissionsController::scopes())
            QCOMPARE(page->scopeTile(value)->isChosen(), value == chosen);
        click(page->scopeTile(QStringLiteral("all")));
        QTRY_VERIFY(page->scopeTile(QStringLiteral("all"))->isChosen());
        QVERIFY(page->saveButton()->isInteractive());
        // The tap reaches the controller's scope, not just the tile's look.
        QCOMPARE(page->controller()->scope.get(), std::optional<QString>(QStringLiteral("all")));
    }

    void errorViewUntilAnAnswer()
    {
        // The answer is a 200 with success set, but `keys` is a text instead of a list, so the
        // page has to refuse it by its content. It is given once.
        bo_.server().answerJson(QStringLiteral("settings_permissions"), 200,
                                {{"success", true}, {"keys", "sales"}, {"matrix", Json::object()}}, 1);
        PermissionsPage* page = open();
        QVERIFY(page);
        QVERIFY(page->errorShown());
        // Without a matrix there is nothing to save, and the button is not made at all.
        QVERIFY(!page->saveButton());
    }

    void languageSwitchKeepsTheSwitches()
    {
        PermissionsPage* page = open();
        QVERIFY(page);
        ToggleSwitch* expenses = page->toggle(QStringLiteral("cashier"), QStringLiteral("expenses"));
        QVERIFY(!expenses->isChecked());
        click(expenses);
        Translation::instance().setLanguage(QStringLiteral("ar"));
        QTRY_COMPARE(page->titleLine()->text(), tx(QStringLiteral("set.permissions")));
        // Compares pointers: the very same switch is still there after the language change, so its
        // unsaved state was not rebuilt from the stored matrix.
        QCOMPARE(page->toggle(QStringLiteral("cashier"), QStringLiteral("expenses")), expenses);
        QVERIFY(expenses->isChecked());
        QVERIFY(page->saveButton()->isInteractive());
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    void gallery()
    {
        page_test::renderGallery(
            QStringLiteral("permissions"),
            [&]() -> std::unique_ptr<Navigator> {
                // The earlier window is dropped before the next one opens. The new one is then
                // moved out to the gallery, which leaves root_ empty for cleanup().
                root_.reset();
                return open() ? std::move(root_) : nullptr;
            },
            400);
    }
};

QTEST_MAIN(TstPermissionsPage)
#include "tst_permissions_page.moc"
