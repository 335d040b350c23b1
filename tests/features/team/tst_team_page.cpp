// The staff list and the account form on a real root navigator against the test back office: the
// cards by account, the questions before blocking and opening, the first load's error and a failed
// reload, the form's chips, checks and refusals, a language switch with the form open, and the
// pictures of the list and the form.
#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "features/team/form/user_form.h"
#include "features/team/list/account_card.h"
#include "features/team/list/employees_page.h"
#include "features/team/team_routes.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"

#include <QLineEdit>
#include <QtTest/QtTest>

using page_test::click;

// Drives the staff page through real clicks and keystrokes, then checks the widgets on screen and,
// where a request matters, what the back office logged. Each test calls open() for a loaded page,
// reaches the form through openForm() or a dialog through shown(), and waits with QTRY checks
// because answers arrive asynchronously. All of them share root_, which open() fills and shown()
// searches, so nothing can be looked up before open(). init() signs in and sets English before
// every test and data row, which is what lets the literal English texts match.
class TstTeamPage : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // A reference into f_, so f_ must stay declared above it: members are initialised in
    // declaration order.
    BackofficeFixture& bo_ = f_.bo();
    // Owns the window under test. The raw page, card, form and dialog pointers in the tests point
    // into it and are not to be used once it is reset.
    std::unique_ptr<Navigator> root_;

    // Returns null when any step fails, and callers check that themselves, since QVERIFY contains
    // a bare return and cannot be used in a function that returns a value. A failed first load
    // still counts as opened: the wait is only for the skeleton to go, which is why loadFailures()
    // gets its page from here too.
    EmployeesPage* open(QSize size = QSize(1100, 760))
    {
        root_ = page_test::showSection(TeamRoutes::sectionRoutes(), QString::fromLatin1(TeamRoutes::kEmployees),
                                       nullptr, size);
        auto* page = qobject_cast<EmployeesPage*>(root_->currentPage());
        if (!page || !QTest::qWaitForWindowExposed(root_.get())
            || !QTest::qWaitFor([page] { return !page->skeletonShown(); }, 5000) || !bo_.settle())
            return nullptr;
        return page;
    }

    // Finds a W on the current page, or null. The page itself is tried first because findChild()
    // looks only at descendants, so this works whether the W is the current page or sits inside
    // it.
    template <class W>
    W* shown() const
    {
        QWidget* top = root_ ? root_->currentPage() : nullptr;
        if (!top)
            return nullptr;
        if (auto* w = qobject_cast<W*>(top))
            return w;
        return top->findChild<W*>();
    }

    // An empty name opens the form for a new account through the add button. Any other name must
    // belong to a listed card, whose name line is clicked to edit that account.
    UserForm* openForm(EmployeesPage* page, const QString& name = {})
    {
        if (name.isEmpty())
            click(page->addButton());
        else
            click(page->card(name)->nameLine());
        // The form need not be there when the click returns, so it is polled for up to five
        // seconds.
        if (!QTest::qWaitFor([this] { return shown<UserForm>() != nullptr; }, 5000))
            return nullptr;
        return shown<UserForm>();
    }

    // Replaces the field's content: with everything selected, the first key overwrites the old
    // text. An empty text sends no keys and so leaves the field as it was.
    static void type(AppTextField* field, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(field->editor());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Empty when no toast is up, so a test can check for silence with isEmpty().
    static QString toast() { return Toast::current() ? Toast::current()->text() : QString(); }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    // The language and the toast are global, so both are put back here: a test that stops halfway,
    // say while German is set, would otherwise spoil the next one.
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        Translation::instance().setLanguage(QStringLiteral("en"));
        Toast::hide();
    }

    // The order matters. Pending requests finish while the page still exists, then the window
    // goes, and only then the scoped data and the session beneath it.
    void cleanup()
    {
        QVERIFY(bo_.settleWithTick());
        Toast::hide();
        root_.reset();
        Scoped::clear();
        f_.tearDown();
    }

    void cardsByAccount_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("you");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<bool>("call");
        QTest::addColumn<QString>("toggle"); // the block button's tooltip; empty for none
        QTest::addColumn<QString>("role");
        // One's own account offers neither a block button nor a way to enter it, and it is the
        // only row marked as you.
        QTest::newRow("own") << "Deniz Aksoy" << true << false << false << true << ""
                             << "Admin";
        QTest::newRow("technician") << "Emre Tekin" << false << false << true << true << "Block"
                                    << "Technician";
        QTest::newRow("blocked") << "Leyla Arslan" << false << true << false << true << "Activate"
                                 << "Cashier";
        // A pending account looks just like a blocked one: blocked line, red dot, no enter button,
        // and a toggle that says Activate.
        QTest::newRow("pending") << "Mert Kaya" << false << true << false << true << "Activate"
                                 << "Technician";
        // The role here is none of the three the form offers, so the card shows the bare key. The
        // missing phone removes the call button.
        QTest::newRow("no phone") << "Zeynep Polat" << false << false << true << false << "Block"
                                  << "role.manager";
    }
    // The optional parts of a card are null when they do not apply, so each check compares
    // presence with the expected flag and fails on an unexpected part as well as on a missing one.
    void cardsByAccount()
    {
        QFETCH(QString, name);
        QFETCH(bool, you);
        QFETCH(bool, blocked);
        QFETCH(bool, enter);
        QFETCH(bool, call);
        QFETCH(QString, toggle);
        QFETCH(QString, role);
        EmployeesPage* page = open();
        QVERIFY(page);
        QCOMPARE(page->cards().size(), 7);
        QCOMPARE(page->cards().first()->account().name, QStringLiteral("Deniz Aksoy"));
        QVERIFY(page->sectionBar()->isVisible());
        AccountCard* card = page->card(name);
        QVERIFY(card);
        QCOMPARE(card->youLine() != nullptr, you);
        if (you)
            QCOMPARE(card->youLine()->text(), QStringLiteral("(you)"));
        QCOMPARE(card->blockedLine() != nullptr, blocked);
        QCOMPARE(card->roleLine()->text(), role);
        QCOMPARE(card->enterButton() != nullptr, enter);
        QCOMPARE(card->callButton() != nullptr, call);
        // A missing button becomes a null string, which compares equal to the empty text in the
        // own row.
        QCOMPARE(card->toggleButton() ? card->toggleButton()->toolTip() : QString(), toggle);
        // The dot is red for every account that is not active.
        const QImage dot = card->statusDot()->grab().toImage();
        // The centre is taken from the image's own rectangle, so it holds at any pixel ratio, and
        // it keeps clear of the dot's blended edge.
        const QColor centre = dot.pixelColor(dot.rect().center());
        QCOMPARE(centre, (blocked ? AppColors::danger : AppColors::success).color());
    }

    void emptyListShowsTheChipsAlone()
    {
        // Set before open(), because opening the page is what sends the first list request.
        bo_.server().answerJson(QStringLiteral("users_list"), 200, {{"success", true}, {"data", Json::array()}}, 1);
        EmployeesPage* page = open();
        QVERIFY(page);
        // No accounts is a loaded list, not an error.
        QVERIFY(page->listShown());
        QVERIFY(page->sectionBar()->isVisible());
        QVERIFY(page->cards().isEmpty());
    }

    void toggleAsks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("status");
        QTest::newRow("block") << "Emre Tekin" << true << "Block this account?"
                               << "blocked";
        QTest::newRow("activate") << "Mert Kaya" << true << "Activate this account?"
                                  << "active";
        // The status stays empty because the test returns before using it when the answer is no.
        QTest::newRow("cancelled") << "Emre Tekin" << false << "Block this account?"
                                   << "";
    }
    // Follows one click from the question to the request, the toast and the changed card, or
    // checks that cancelling sends nothing.
    void toggleAsks()
    {
        QFETCH(QString, name);
        QFETCH(bool, yes);
        QFETCH(QString, title);
        QFETCH(QString, status);
        EmployeesPage* page = open();
        QVERIFY(page);
        // Read before the click, so the expected body does not depend on the card after the
        // change.
        const Json id = page->card(name)->account().id;
        // Drops the request from the first load, so the count of zero list requests after a cancel
        // means that no reload took place.
        bo_.log().clear();
        click(page->card(name)->toggleButton());
        QTRY_VERIFY(shown<ConfirmDialogView>());
        ConfirmDialogView* dialog = shown<ConfirmDialogView>();
        QVERIFY(dialog->findChild<TextLine*>() != nullptr);
        bool titled = false;
        for (const TextLine* line : dialog->findChildren<TextLine*>())
            titled = titled || line->text() == title;
        QVERIFY(titled);
        click(yes ? dialog->confirmButton() : dialog->cancelButton());
        QTRY_VERIFY(!shown<ConfirmDialogView>());
        // Without this wait the zero counts below could pass simply because a request had not
        // reached the log yet.
        QVERIFY(bo_.settle());
        if (!yes) {
            QCOMPARE(bo_.log().count(QStringLiteral("users_status")), 0);
            QCOMPARE(bo_.log().count(QStringLiteral("users_list")), 0);
            return;
        }
        // The whole body is compared, so an extra field fails too.
        QCOMPARE(bo_.log().last(QStringLiteral("users_status")).body,
                 (Json{{"id", id}, {"status", status.toStdString()}}));
        QCOMPARE(toast(), QStringLiteral("Saved"));
        // The card is looked up again by name and polled. For the block row the right side is
        // false, so the account must have become inactive.
        QTRY_COMPARE(page->card(name)->account().isActive(), status == QLatin1String("active"));
    }

    void openAccountAsksAndSwitches()
    {
        EmployeesPage* page = open();
        QVERIFY(page);
        click(page->card(QStringLiteral("Emre Tekin"))->enterButton());
        QTRY_VERIFY(shown<ConfirmDialogView>());
        bool named = false;
        // The question may be only part of a line, hence contains() over all the dialog's text
        // lines.
        for (const TextLine* line : shown<ConfirmDialogView>()->findChildren<TextLine*>())
            named = named || line->text().contains(QStringLiteral("Open Emre Tekin's account?"));
        QVERIFY(named);
        click(shown<ConfirmDialogView>()->confirmButton());
        // Confirming restarts the session, so from here on the test looks at the log and the toast
        // and no longer touches the page.
        QTRY_COMPARE(f_.restarts(), 1);
        QCOMPARE(bo_.log().last(QStringLiteral("staff_login_as")).body, (Json{{"user_id", 2}}));
        QTRY_COMPARE(toast(), QStringLiteral("You are now in Emre Tekin's account"));
    }

    void noOpenAccountWhileActing()
    {
        // Acting is set up by hand from an owner token and an acting_owner entry. The profile is
        // read, extended and set again so its other fields survive, and all of it happens before
        // open() so the cards are built in that state.
        AppStorage::setOwnerToken(bo_.tokenFor(QStringLiteral("admin")));
        Json profile = f_.session()->profile.get();
        profile["acting_owner"] = {{"id", 1}, {"name", "Deniz Aksoy"}};
        f_.session()->profile.set(profile);
        QVERIFY(f_.session()->isActing());
        EmployeesPage* page = open();
        QVERIFY(page);
        // Outside this state other active accounts do have the button, as cardsByAccount() checks;
        // the account name is printed for a card that fails.
        for (const AccountCard* card : page->cards())
            QVERIFY2(!card->enterButton(), qPrintable(card->account().name));
    }

    void loadFailures()
    {
        // The trailing 1 limits the scripted answer to one request, so the next load gets the real
        // seven accounts.
        bo_.server().answerJson(QStringLiteral("users_list"), 500, {{"success", false}, {"message", "server_error"}},
                                1);
        EmployeesPage* page = open();
        QVERIFY(page);
        QVERIFY(page->errorShown());
        QVERIFY(page->cards().isEmpty());
        // The retry brings the list.
        detached(page->controller()->load());
        QTRY_VERIFY(page->listShown());
        QCOMPARE(page->cards().size(), 7);

        // A failed reload leaves the list as it was, with nothing to say.
        bo_.server().answerJson(QStringLiteral("users_list"), 500, {{"success", false}, {"message", "server_error"}},
                                1);
        const QList<AccountCard*> before = page->cards();
        // Here the load is run to its end first: a failed reload changes nothing visible, so there
        // would be nothing to poll for and the checks could pass too early.
        QVERIFY(runTask(page->controller()->load()).finished);
        QVERIFY(page->listShown());
        // Compares pointers, so the very same card widgets must still be there, not merely equal
        // accounts.
        QCOMPARE(page->cards(), before);
        QVERIFY(toast().isEmpty());
    }

    // Walks the add form from its defaults through a rejected password to a saved account that
    // shows up in the list.
    void newAccountForm()
    {
        EmployeesPage* page = open();
        QVERIFY(page);
        UserForm* form = openForm(page);
        QVERIFY(form);
        QCOMPARE(form->title()->text(), QStringLiteral("Add Employee"));
        QVERIFY(form->roleChooser());
        QVERIFY(form->roleChip(QStringLiteral("technician"))->isSelected());
        QCOMPARE(form->roleDescription()->text(), QStringLiteral("Sees only the repairs assigned to them."));
        QCOMPARE(form->passwordField()->labelRow()->findChild<TextLine*>()->text(), QStringLiteral("Password"));

        type(form->nameField(), QStringLiteral("Aylin Er"));
        type(form->emailField(), QStringLiteral("aylin@demo.tolvaren.test"));
        click(form->roleChip(QStringLiteral("cashier")));
        QVERIFY(form->roleChip(QStringLiteral("cashier"))->isSelected());
        QVERIFY(!form->roleChip(QStringLiteral("technician"))->isSelected());
        QCOMPARE(form->roleDescription()->text(),
                 QStringLiteral("Adds repairs and customers; sections set in Permissions."));
        bo_.log().clear();
        // The password is still empty at this point, so the form must stop the save by itself; the
        // zero count below shows that nothing was sent.
        click(form->saveButton());
        QTRY_COMPARE(form->passwordField()->shownError(),
                     std::optional<QString>(QStringLiteral("At least 6 characters")));
        QCOMPARE(bo_.log().count(QStringLiteral("users_save")), 0);

        // Ten characters, over the minimum of six, so this second save goes through and closes the
        // form.
        type(form->passwordField(), QStringLiteral("aylin-2024"));
        click(form->saveButton());
        QTRY_VERIFY(!shown<UserForm>());
        QCOMPARE(bo_.log().last(QStringLiteral("users_save")).body["role"], Json("cashier"));
        // The new card is waited for, as the list may be updated after the form closes. Seven
        // accounts plus this one make eight.
        QTRY_VERIFY(page->card(QStringLiteral("Aylin Er")));
        QCOMPARE(page->cards().size(), 8);
    }

    void editForms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("chips");
        QTest::addColumn<QString>("chosen"); // empty: none
        // One's own role cannot be changed here, so the chooser and its chips are absent.
        QTest::newRow("own") << "Deniz Aksoy" << false << "";
        // The chips are there but none is selected, because the account's role matches none of
        // them.
        QTest::newRow("unknown role") << "Zeynep Polat" << true << "";
        QTest::newRow("cashier") << "Sara Yalçın" << true << "cashier";
    }
    void editForms()
    {
        QFETCH(QString, name);
        QFETCH(bool, chips);
        QFETCH(QString, chosen);
        EmployeesPage* page = open();
        QVERIFY(page);
        UserForm* form = openForm(page, name);
        QVERIFY(form);
        QCOMPARE(form->title()->text(), QStringLiteral("Edit employee"));
        QCOMPARE(form->nameField()->text(), name);
        QCOMPARE(form->roleChooser() != nullptr, chips);
        // With an empty chosen value no role equals it, so all three chips must be unselected;
        // without a chooser all three must be null.
        for (const QString& role : {QStringLiteral("admin"), QStringLiteral("cashier"), QStringLiteral("technician")}) {
            ChoiceChip* chip = form->roleChip(role);
            QCOMPARE(chip != nullptr, chips);
            if (chip)
                QCOMPARE(chip->isSelected(), role == chosen);
        }
        // Editing starts with an empty password field.
        QVERIFY(form->passwordField()->text().isEmpty());
        QVERIFY(AppOverlay::close(form));
        QTRY_VERIFY(!shown<UserForm>());
    }

    // After a refusal the user must be able to correct the entry and try again, so the form, its
    // text and its button all have to survive.
    void refusedSaveKeepsTheSheet()
    {
        EmployeesPage* page = open();
        QVERIFY(page);
        UserForm* form = openForm(page, QStringLiteral("Kerem Doğan"));
        QVERIFY(form);
        type(form->emailField(), QStringLiteral("tech@demo.tolvaren.test"));
        click(form->saveButton());
        QTRY_COMPARE(toast(), tx(QStringLiteral("err.validation_failed")));
        // Lets any late work finish first, so a form that closed after the toast would still be
        // caught.
        QVERIFY(bo_.settle());
        // The same object, not a new form that looks alike.
        QCOMPARE(shown<UserForm>(), form);
        QCOMPARE(form->emailField()->text(), QStringLiteral("tech@demo.tolvaren.test"));
        // A button left in its loading state would suggest that the save was still running.
        QVERIFY(!form->saveButton()->loading());
        QVERIFY(AppOverlay::close(form));
        QTRY_VERIFY(!shown<UserForm>());
    }

    // Switches to German with a name typed and a role picked: the texts must follow the language
    // while the entries stay as they are.
    void languageSwitchKeepsTheForm()
    {
        EmployeesPage* page = open();
        QVERIFY(page);
        UserForm* form = openForm(page);
        QVERIFY(form);
        type(form->nameField(), QStringLiteral("Aylin Er"));
        click(form->roleChip(QStringLiteral("admin")));
        Translation::instance().setLanguage(QStringLiteral("de"));
        QTRY_COMPARE(form->title()->text(), tx(QStringLiteral("team.add")));
        // The check above takes its expected text from the same lookup, so it would also pass if
        // nothing had been translated. This one proves the text really changed.
        QVERIFY(form->title()->text() != QStringLiteral("Add Employee"));
        QCOMPARE(form->nameField()->text(), QStringLiteral("Aylin Er"));
        QVERIFY(form->roleChip(QStringLiteral("admin"))->isSelected());
        QCOMPARE(form->roleDescription()->text(), tx(QStringLiteral("team.role_admin")));
        // The page under the form is translated as well.
        QCOMPARE(page->titleLine()->text(), tx(QStringLiteral("nav.employees")));
        Translation::instance().setLanguage(QStringLiteral("en"));
        QVERIFY(AppOverlay::close(form));
        QTRY_VERIFY(!shown<UserForm>());
    }

    // Each builder hands its window over to renderGallery(), which leaves root_ null, so every
    // picture starts from a newly opened page.
    void gallery()
    {
        page_test::renderGallery(
            QStringLiteral("team_list"),
            [&]() -> std::unique_ptr<Navigator> {
                // Drops a window left behind by an attempt that failed before the move.
                root_.reset();
                return open() ? std::move(root_) : nullptr;
            },
            400);
        page_test::renderGallery(
            QStringLiteral("team_form_new"),
            [&]() -> std::unique_ptr<Navigator> {
                root_.reset();
                EmployeesPage* page = open();
                // The form has to be open before the move, because openForm() searches through
                // root_. A null result reports that the page or the form did not open.
                return page && openForm(page) ? std::move(root_) : nullptr;
            },
            400);
        // The form for one's own account is pictured separately because it has no role chooser.
        page_test::renderGallery(
            QStringLiteral("team_form_own"),
            [&]() -> std::unique_ptr<Navigator> {
                root_.reset();
                EmployeesPage* page = open();
                return page && openForm(page, QStringLiteral("Deniz Aksoy")) ? std::move(root_) : nullptr;
            },
            400);
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TstTeamPage)
#include "tst_team_page.moc"
