// The own account's pages on a real root navigator against the test back office: the profile's
// header, its password card and sign-out; the deletion page for an admin and for staff, its box,
// checks, question and refusals; the referral page's button, copying, sharing, withdrawal dialog
// and QR code read back with zbarimg; the branches page's cards, link, questions and switch; what the pages keep across a language switch; their
// pictures in <build>/gallery/pages/.
#include "core/data/scoped.h"
#include "core/platform/plugin_registry.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "features/settings/account/delete_account_page.h"
#include "features/settings/account/profile_page.h"
#include "features/settings/account/referral_page.h"
#include "features/settings/branch_tile.h"
#include "features/settings/branches/branches_page.h"
#include "features/settings/settings_routes.h"
#include "tests/features/settings/settings_page_test.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/recording_share.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "tests/support/ui/qr_read.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/one_field_dialog.h"
#include "ui/kit/lists/settings_row.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/qr_view.h"
#include "ui/kit/views/stat_tile.h"
#include "ui/kit/views/user_avatar.h"
#include "ui/theme/app_colors.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest/QtTest>

using settings_page_test::switchLanguage;

namespace {

const QString kChange = QStringLiteral("auth_change_password");
const QString kDelete = QStringLiteral("account_delete");

// Sends the text as key presses to the field's inner editor, so the field's own input handling
// runs just as it does for a user.
void type(AppTextField* field, const QString& text)
{
    QWidget* editor = field->editor();
    editor->setFocus();
    // In a one-line editor the first character replaces what was there. Any other kind of editor
    // fails this cast and has the text added at its cursor, so there the field should start out
    // empty.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    // One key event per character: the key-name table knows no Arabic-Indic digit.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Gives an empty string when no toast is up, which lets a test check for silence without touching
// a null pointer.
QString toast()
{
    return Toast::current() ? Toast::current()->text() : QString();
}

// A text as read, without the marks that keep data in its own direction.
QString plain(QString text)
{
    // These are the four isolate marks and the two direction marks of Unicode. They are invisible,
    // but with them in the string "Minimum withdrawal: $50" would not compare equal.
    for (const char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069', u'\u200e', u'\u200f'})
        text.remove(QChar(mark));
    return text;
}

} // namespace

// Each test signs in, opens one page through open() and works it with clicks and keys, then
// compares the widgets with the request log, the toast and the shop's data. The page belongs to
// the navigator in root_, so a page pointer is good only until root_ is reset or replaced.
class TstAccountPages : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();
    // The registry and its two recorders live as long as the test object, not per test, which is
    // why init() has to empty what they recorded.
    PluginRegistry registry_;
    RecordingLauncher launcher_;
    RecordingShare share_;
    // Owns the window and its pages; empty between tests, and also after pictures() has handed a
    // navigator over.
    std::unique_ptr<Navigator> root_;

    // Needs a signed-in user. Returns null when the route leads to another kind of page, the
    // window does not appear or the requests do not settle, so callers check the pointer before
    // using it.
    template <class P>
    P* open(const char* route, QSize size = QSize(900, 1100))
    {
        root_ = page_test::showSection(SettingsRoutes::sectionRoutes(), QString::fromLatin1(route), nullptr, size);
        auto* page = qobject_cast<P*>(root_->currentPage());
        if (!page || !QTest::qWaitForWindowExposed(root_.get()) || !bo_.settle())
            return nullptr;
        return page;
    }

    // Looks under the navigator's current page only, and gives null both when there is no page and
    // when that page holds no question.
    ConfirmDialogView* openDialog() const
    {
        return root_->currentPage() ? root_->currentPage()->findChild<ConfirmDialogView*>() : nullptr;
    }

    // Answers the open question; false when none came.
    bool answer(bool yes)
    {
        ConfirmDialogView* dialog = nullptr;
        // The condition assigns the pointer at each try, so once the wait succeeds, dialog is the
        // one that was found.
        if (!QTest::qWaitFor([&] { return (dialog = openDialog()) != nullptr; }, 5000))
            return false;
        QTest::mouseClick(yes ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
        // Waits for the dialog to be gone, so the caller's next click lands on the page. A dialog
        // that stays open therefore also counts as false.
        return QTest::qWaitFor([&] { return openDialog() == nullptr; }, 5000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        // With these recorders in place a link or a shared text is written down here, and neither
        // a browser nor a share sheet is opened.
        registry_.add<UrlLauncherPlugin>(&launcher_);
        registry_.add<SharePlugin>(&share_);
        PluginRegistry::setInstance(&registry_);
    }
    // The global pointer would otherwise outlive registry_, which is destroyed with this object.
    void cleanupTestCase() { PluginRegistry::setInstance(nullptr); }

    void init()
    {
        f_.setUp();
        launcher_.calls.clear();
        share_.texts.clear();
        // The toast is global and not part of a page, so one left by an earlier test could satisfy
        // the next check.
        Toast::hide();
    }

    // Requests end while the page still exists, then the window goes, and only after it the scoped
    // data and the session that the page was using.
    void cleanup()
    {
        (void)bo_.settleWithTick();
        Toast::hide();
        root_.reset();
        Scoped::clear();
        f_.tearDown();
        // Tests switch to German or Arabic, and Arabic may also turn the layout around. Both are
        // put back, because other tests compare English texts.
        Translation::instance().setLanguage(QStringLiteral("en"));
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // The profile ---------------------------------------------------------------------------------

    void profileHeaderAndRows()
    {
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        auto* page = open<ProfilePage>(SettingsRoutes::kProfile);
        QVERIFY(page);
        QCOMPARE(page->titleLine()->text(), QStringLiteral("My account"));
        QCOMPARE(page->avatar()->initial(), QStringLiteral("S"));
        QCOMPARE(page->nameLine()->text(), QStringLiteral("Sara Yalçın"));
        QCOMPARE(page->emailLine()->text(), QStringLiteral("cashier@demo.tolvaren.test"));
        // The line is checked in two parts: the role with its separator at the start, and the
        // store's name, taken from the session, somewhere in it.
        QVERIFY(page->roleLine()->text().startsWith(QStringLiteral("Cashier · ")));
        QVERIFY(page->roleLine()->text().contains(f_.session()->storeName()));
        // The row's value is found by the object name "trailing". The language appears under its
        // own name, as "Deutsch" does further down.
        QCOMPARE(page->row(QStringLiteral("language"))->findChild<TextLine*>(QStringLiteral("trailing"))->text(),
                 QStringLiteral("English"));
        QCOMPARE(page->row(QStringLiteral("delete"))->subtitle()->text(),
                 QStringLiteral("Delete your account or your whole store"));
        // Signing out the other sessions is the default, so a user has to turn it off on purpose.
        QVERIFY(page->logoutOthersSwitch()->isChecked());
        // Both are checked for each password field: that it is of the hiding kind, and that its
        // text is hidden at the start.
        for (const char* key : {"cur", "next", "confirm"}) {
            QVERIFY(page->field(QLatin1String(key))->isObscure());
            QVERIFY(page->field(QLatin1String(key))->isTextHidden());
        }
    }

    void profileShowsTheChecksTogetherAndKeepsThemAcrossALanguageSwitch()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto* page = open<ProfilePage>(SettingsRoutes::kProfile);
        QVERIFY(page);
        // With the current password left empty, five characters here and four in the repeat, one
        // press breaks all three checks at once.
        type(page->field(QStringLiteral("next")), QStringLiteral("12345"));
        type(page->field(QStringLiteral("confirm")), QStringLiteral("1234"));
        bo_.log().clear();
        page_test::click(page->changeButton());
        QTRY_COMPARE(page->field(QStringLiteral("cur"))->shownError(),
                     std::optional<QString>("This field is required"));
        QCOMPARE(page->field(QStringLiteral("next"))->shownError(), std::optional<QString>("At least 6 characters"));
        QCOMPARE(page->field(QStringLiteral("confirm"))->shownError(),
                 std::optional<QString>("Passwords do not match"));
        // Gives a request that should not exist the time to show up before zero is expected.
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kChange), 0);

        // The same page pointer is used after the switch, so the page has to survive it and renew
        // its texts in place.
        QVERIFY(switchLanguage(QStringLiteral("de"), page));
        QCOMPARE(page->field(QStringLiteral("next"))->text(), QStringLiteral("12345"));
        QVERIFY(page->field(QStringLiteral("next"))->isTextHidden());
        // The error must appear in the new language without another press of the button, so it
        // cannot be stored as finished text.
        QCOMPARE(page->field(QStringLiteral("cur"))->shownError(), std::optional<QString>(tx("val.required")));
        QCOMPARE(page->row(QStringLiteral("language"))->findChild<TextLine*>(QStringLiteral("trailing"))->text(),
                 QStringLiteral("Deutsch"));
    }

    void profileChangesThePassword_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("toast");
        QTest::newRow("wrong current") << false << "Wrong password";
        QTest::newRow("right current") << true << "Password changed successfully";
    }
    void profileChangesThePassword()
    {
        QFETCH(bool, right);
        QFETCH(QString, toast);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto* page = open<ProfilePage>(SettingsRoutes::kProfile);
        QVERIFY(page);
        // Both rows pass the page's own checks, so the difference between them comes from the
        // service alone.
        type(page->field(QStringLiteral("cur")), right ? bo_.password() : QStringLiteral("nope-nope"));
        type(page->field(QStringLiteral("next")), QStringLiteral("fresh-pass"));
        type(page->field(QStringLiteral("confirm")), QStringLiteral("fresh-pass"));
        // The switch starts on, so a single click turns it off, and the body has to end in 0.
        page_test::click(page->logoutOthersSwitch());
        QTRY_VERIFY(!page->controller()->logoutOthers.get());
        page_test::click(page->changeButton());
        // The leading colons reach the helper function, because the table's column of the same
        // name hides it here.
        QTRY_COMPARE(::toast(), toast);
        QCOMPARE(bo_.log().count(kChange), 1);
        QVERIFY(bo_.log().last(kChange).rawBody.endsWith("\"logout_others\":0}"));
        // Success empties the field; a wrong current password leaves the new one in place, so it
        // need not be typed again.
        QCOMPARE(page->field(QStringLiteral("next"))->text(), right ? QString() : QStringLiteral("fresh-pass"));
        QVERIFY(!page->changeButton()->loading());
        QVERIFY(AppStorage::token().has_value());
    }

    void profileSignOutAsksFirst()
    {
        QVERIFY(f_.signIn(QStringLiteral("technician")));
        auto* page = open<ProfilePage>(SettingsRoutes::kProfile);
        QVERIFY(page);
        bo_.log().clear();
        page_test::click(page->row(QStringLiteral("logout")));
        ConfirmDialogView* dialog = nullptr;
        // The assignment is repeated at each try until the dialog is there. The extra parentheses
        // mark it as intended.
        QTRY_VERIFY((dialog = openDialog()));
        QCOMPARE(dialog->confirmText(), QStringLiteral("Sign out"));
        QCOMPARE(dialog->confirmColor(), AppColors::danger.color());
        // Declining comes first: it has to leave the session untouched, and the question must be
        // available again afterwards.
        QVERIFY(answer(false));
        QVERIFY(bo_.settle());
        QCOMPARE(f_.signOuts(), 0);
        QVERIFY(AppStorage::token().has_value());
        page_test::click(page->row(QStringLiteral("logout")));
        QVERIFY(answer(true));
        QTRY_COMPARE(f_.signOuts(), 1);
        // Signing out here tells the service, unlike the sign-out after a scheduled deletion,
        // which sends no logout.
        QCOMPARE(bo_.log().count(QStringLiteral("auth_logout")), 1);
        QVERIFY(!AppStorage::token().has_value());
    }

    // The deletion --------------------------------------------------------------------------------

    void deletionScopeByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("choice");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("cashier") << "cashier" << false;
    }
    void deletionScopeByRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, choice);
        QVERIFY(f_.signIn(role));
        auto* page = open<DeleteAccountPage>(SettingsRoutes::kDeleteAccount);
        QVERIFY(page);
        // Staff get no store tile at all, so the lookup has to give null for them.
        QCOMPARE(page->scopeTile(QStringLiteral("store")) != nullptr, choice);
        // Also asked for staff, where the tile is missing: the answer then has to be false.
        QCOMPARE(page->scopeTileSelected(QStringLiteral("store")), choice);
        QCOMPARE(page->deleteButton()->label(), choice ? QStringLiteral("Delete the store") : "Delete my account");
        QCOMPARE(page->understandText()->text(),
                 choice ? QStringLiteral("I understand that the whole store and all its data will be deleted.")
                        : QStringLiteral("I understand that my account will be deleted."));
        // Without tiles there is nothing to switch, and the click below would be given a null
        // pointer.
        if (!choice)
            return;
        page_test::click(page->scopeTile(QStringLiteral("user")));
        // Choosing one tile has to release the other, and the button and the sentence beside the
        // box must follow the choice.
        QTRY_VERIFY(page->scopeTileSelected(QStringLiteral("user")));
        QVERIFY(!page->scopeTileSelected(QStringLiteral("store")));
        QCOMPARE(page->deleteButton()->label(), QStringLiteral("Delete my account"));
        QCOMPARE(page->understandText()->text(), QStringLiteral("I understand that my account will be deleted."));
    }

    void deletionWaitsForTheBoxThePasswordAndTheAnswer()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto* page = open<DeleteAccountPage>(SettingsRoutes::kDeleteAccount);
        QVERIFY(page);
        bo_.log().clear();
        // The button looks faded before the tick but still takes a press, so the next step tests
        // what that press does.
        QCOMPARE(page->buttonOpacity(), DeleteAccountPage::kUntickedOpacity);
        // Unticked, the press checks nothing and asks nothing.
        page_test::click(page->deleteButton());
        // Lets events already queued run, so that a dialog on its way would be found by the check
        // below.
        QCoreApplication::processEvents();
        QVERIFY(!page->passwordField()->shownError());
        QVERIFY(!openDialog());
        page->understandBox()->click();
        QCOMPARE(page->buttonOpacity(), 1.0);
        page_test::click(page->deleteButton());
        // The empty password is reported before any question is asked: the order is tick,
        // password, question, request.
        QTRY_COMPARE(page->passwordField()->shownError(), std::optional<QString>("This field is required"));
        QVERIFY(!openDialog());
        // The page cannot tell that this password is wrong, so the question does appear. Only the
        // service refuses it, after the second, confirmed attempt.
        type(page->passwordField(), QStringLiteral("not it"));
        page_test::click(page->deleteButton());
        ConfirmDialogView* dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog()));
        QCOMPARE(dialog->confirmText(), QStringLiteral("Delete my account"));
        QVERIFY(answer(false));
        QVERIFY(bo_.settle());
        // Declining the question sends nothing at all.
        QCOMPARE(bo_.log().count(kDelete), 0);

        page_test::click(page->deleteButton());
        QVERIFY(answer(true));
        // The refusal belongs to the field and not to a toast. The tick and the typed text stay,
        // so only the password has to be corrected.
        QTRY_COMPARE(page->passwordField()->shownError(), std::optional<QString>("Wrong password"));
        QVERIFY(toast().isEmpty());
        QVERIFY(page->understandBox()->isChecked());
        QCOMPARE(page->passwordField()->text(), QStringLiteral("not it"));
    }

    void deletionKeepsItsStateAcrossALanguageSwitch()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto* page = open<DeleteAccountPage>(SettingsRoutes::kDeleteAccount);
        QVERIFY(page);
        // An admin starts with the store, so choosing the account makes a kept choice
        // distinguishable from a page that fell back to its default.
        page_test::click(page->scopeTile(QStringLiteral("user")));
        QTRY_VERIFY(page->scopeTileSelected(QStringLiteral("user")));
        page->understandBox()->click();
        type(page->reasonField(), QStringLiteral("moving"));
        QVERIFY(switchLanguage(QStringLiteral("ar"), page));
        QVERIFY(page->scopeTileSelected(QStringLiteral("user")));
        QVERIFY(page->understandBox()->isChecked());
        QCOMPARE(page->reasonField()->text(), QStringLiteral("moving"));
        // The expected texts come from the translation tables, so the test does not depend on the
        // Arabic wording.
        QCOMPARE(page->deleteButton()->label(), tx("del.button"));
        QCOMPARE(page->understandText()->text(), tx("del.understand_user"));
    }

    void deletionReadMoreOpensTheServicePage()
    {
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        auto* page = open<DeleteAccountPage>(SettingsRoutes::kDeleteAccount);
        QVERIFY(page);
        page_test::click(page->readMoreButton());
        QTRY_COMPARE(launcher_.calls.size(), 1);
        // The address is taken from the session, so the page has to ask for the "deletion" page
        // there instead of using a fixed one.
        QCOMPARE(launcher_.calls.first().url, QUrl(f_.session()->pageUrl(QStringLiteral("deletion"))));
    }

    // The referral page ---------------------------------------------------------------------------

    void referralWithdrawalButton_data()
    {
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("minimumLine");
        // These limits match the ones in the logic test, but here they are read off the button.
        // Whole amounts are written without decimals, so 50.0 is shown as $50.
        QTest::newRow("at the minimum") << 50.0 << 50.0 << true << "Minimum withdrawal: $50";
        QTest::newRow("a cent below") << 49.99 << 50.0 << false << "Minimum withdrawal: $50";
        QTest::newRow("no minimum") << 10.0 << 0.0 << true << "Minimum withdrawal: $0";
        QTest::newRow("nothing") << 0.0 << 0.0 << false << "Minimum withdrawal: $0";
    }
    void referralWithdrawalButton()
    {
        QFETCH(double, available);
        QFETCH(double, minimum);
        QFETCH(bool, on);
        QFETCH(QString, minimumLine);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // The shop's figures are changed before the page opens, since the page loads them at that
        // moment.
        Json& seed = bo_.shop().data()["referral"];
        seed["available"] = available;
        seed["minimum"]["amount"] = minimum;
        auto* page = open<ReferralPage>(SettingsRoutes::kReferral);
        QVERIFY(page);
        // The button exists only once the figures have arrived, so the wait also covers the
        // widgets compared below.
        QTRY_VERIFY(page->withdrawButton());
        QCOMPARE(page->withdrawButton()->isInteractive(), on);
        QCOMPARE(plain(page->minimumLine()->text()), minimumLine);
        QCOMPARE(page->referredRows().size(), 2);
        QCOMPARE(page->withdrawalRows().size(), 1);
        // The line exists even when there are entries, so it is its visibility and not its
        // presence that counts.
        QVERIFY(!page->noneLine()->isVisibleTo(page));
    }

    void referralCopiesAndShares()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto* page = open<ReferralPage>(SettingsRoutes::kReferral);
        QVERIFY(page);
        // Waiting for the chip makes sure that the data is there, which the dereference on the
        // next line depends on.
        QTRY_VERIFY(page->codeChip());
        const ReferralData d = *page->controller()->data.get();
        page_test::click(page->codeChip());
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), d.code);
        QTRY_COMPARE(toast(), QStringLiteral("Copied"));
        // Both copies show the same word, so the first toast has to go; otherwise the second check
        // could pass on the old one.
        Toast::hide();
        page_test::click(page->copyLinkButton());
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), d.link);
        QTRY_COMPARE(toast(), QStringLiteral("Copied"));
        share_.answer = SharePlugin::Status::Copied;
        page_test::click(page->shareButton());
        QTRY_COMPARE(share_.texts,
                     QStringList{QStringLiteral("Try Tolvaren to easily manage your repair shop:\n") + d.link});
    }

    void referralWithdrawalDialogSendsAndReloads()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto* page = open<ReferralPage>(SettingsRoutes::kReferral);
        QVERIFY(page);
        QTRY_VERIFY(page->withdrawButton());
        bo_.log().clear();
        page_test::click(page->withdrawButton());
        OneFieldDialog* dialog = nullptr;
        // Searched from the navigator down, so it is found whichever page it was opened on.
        QTRY_VERIFY((dialog = root_->findChild<OneFieldDialog*>()));
        QCOMPARE(dialog->field()->maxLines(), 3);
        type(dialog->field(), QStringLiteral("TR٣٣ 01"));
        // The field turns the Arabic-Indic digits into plain ones while they are typed, before
        // anything is sent.
        QCOMPARE(dialog->field()->text(), QStringLiteral("TR33 01"));
        dialog->confirm();
        QTRY_COMPARE(toast(), QStringLiteral("Request sent"));
        QVERIFY(bo_.settle());
        const QList<HttpRequest> calls = bo_.log().of(QStringLiteral("referral"));
        // The POST comes first and the reload second. A third call would mean that something was
        // sent or loaded twice.
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0].rawBody, QByteArray("{\"payout_info\":\"TR33 01\"}"));
        QCOMPARE(calls[1].method, QByteArray("GET"));
        QTRY_COMPARE(page->withdrawalRows().size(), 2);
        // The accepted request used up the balance, so after the reload the button is off.
        QVERIFY(!page->withdrawButton()->isInteractive());
    }

    void referralEmptyLists()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        Json& seed = bo_.shop().data()["referral"];
        // Both lists are emptied before the page opens, so the first load already finds them
        // empty.
        seed["referred"] = Json::array();
        seed["withdrawals"] = Json::array();
        auto* page = open<ReferralPage>(SettingsRoutes::kReferral);
        QVERIFY(page);
        QTRY_VERIFY(page->noneLine());
        QVERIFY(page->noneLine()->isVisibleTo(page));
        QCOMPARE(page->noneLine()->text(), QStringLiteral("No one has signed up from your link yet"));
        QVERIFY(page->referredRows().isEmpty());
        QVERIFY(page->withdrawalRows().isEmpty());
    }

    void referralQrCodeByWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shown");
        // The limit lies between these two rows: at 421 the code is shown, at 420 it is not.
        QTest::newRow("421") << 421 << true;
        QTest::newRow("420") << 420 << false;
    }
    void referralQrCodeByWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, shown);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto* page = open<ReferralPage>(SettingsRoutes::kReferral, QSize(width, 900));
        QVERIFY(page);
        // The tile is made at either width and merely hidden in the narrow window, so waiting for
        // it works for both rows.
        QTRY_VERIFY(page->qrTile());
        QTRY_COMPARE(page->qrTile()->isVisibleTo(page), shown);
        if (!shown)
            return;
        QCOMPARE(page->qr()->size(), QSize(ReferralPage::kQrSide, ReferralPage::kQrSide));
        // The link is read back from the drawn picture, which shows that the code can really be
        // scanned and that it leads to the same address as the copy button.
        QCOMPARE(page_test::readQr(page->qr()), page->controller()->data.get()->link);
    }

    // The branches page ---------------------------------------------------------------------------

    void branchesEmptyGroupStillOffersLinkAndCode()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        bo_.shop().data()["branches"] = Json::array();
        // The shop keeps the codes by store number as text, and 1001 is the store signed in to
        // here.
        bo_.shop().data()["branch_codes"]["1001"] = "AB12-CD34";
        auto* page = open<BranchesPage>(SettingsRoutes::kBranches);
        QVERIFY(page);
        QTRY_VERIFY(page->codeLine());
        // An empty group only takes the cards away: the field for linking and the store's own code
        // have to stay, or there would be no way to start a group.
        QVERIFY(page->tiles().isEmpty());
        QVERIFY(page->emptyBlock()->isVisibleTo(page));
        QVERIFY(page->codeField()->isVisibleTo(page));
        QCOMPARE(page->codeLine()->text(), QStringLiteral("AB12-CD34"));
        page_test::click(page->codeBox());
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("AB12-CD34"));
        QTRY_COMPARE(toast(), QStringLiteral("Code copied"));
    }

    void branchesLinkFromTheField()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        bo_.shop().data()["branch_accounts"][0]["code"] = "AB12-CD34";
        auto* page = open<BranchesPage>(SettingsRoutes::kBranches);
        QVERIFY(page);
        QTRY_COMPARE(page->tiles().size(), 2);
        QVERIFY(!page->emptyBlock()->isVisibleTo(page));
        // A refused code stays in the field.
        type(page->codeField(), QStringLiteral("nope-0000"));
        bo_.log().clear();
        page_test::click(page->linkButton());
        QTRY_COMPARE(toast(), QStringLiteral("Not found"));
        QCOMPARE(page->codeField()->text(), QStringLiteral("nope-0000"));

        // Enter while the link is sent sends nothing more.
        type(page->codeField(), QStringLiteral("  ab12-cd34 "));
        // Keeps the link request unanswered, so the page can be examined in the middle of it. The
        // log is cleared after it, to count the requests of this attempt alone.
        bo_.server().holdForLater(QStringLiteral("branches"));
        bo_.log().clear();
        QTest::keyClick(page->codeField()->editor(), Qt::Key_Return);
        QTRY_COMPARE(bo_.server().heldCount(), 1);
        // The button that started the change shows progress, while the other changes, a new code
        // and an unlink, are switched off until the answer arrives.
        QVERIFY(page->linkButton()->loading());
        QVERIFY(!page->regenButton()->isEnabled());
        QVERIFY(!page->unlinkButton(0)->isEnabled());
        // A second Enter and a click are both tried while the first request waits; the log below
        // must still show just one call.
        QTest::keyClick(page->codeField()->editor(), Qt::Key_Return);
        page_test::click(page->linkButton());
        bo_.server().releaseHeld();
        QTRY_COMPARE(toast(), QStringLiteral("Branch linked"));
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(QStringLiteral("branches")), 1);
        QCOMPARE(bo_.log().last(QStringLiteral("branches")).rawBody,
                 QByteArray("{\"action\":\"link\",\"code\":\"ab12-cd34\"}"));
        // A successful link makes the session load itself again, so its own list of branches
        // includes the new one.
        QCOMPARE(bo_.log().count(QStringLiteral("auth_me")), 1);
        QCOMPARE(page->codeField()->text(), QString());
        // The card for the new branch may come a moment after the toast, hence the wait.
        QTRY_COMPARE(page->tiles().size(), 3);
        QVERIFY(page->unlinkButton(0)->isEnabled());

        // A blank field sends nothing.
        type(page->codeField(), QStringLiteral("   "));
        bo_.log().clear();
        page_test::click(page->linkButton());
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(QStringLiteral("branches")), 0);
    }

    void branchesUnlinkAsks_data()
    {
        QTest::addColumn<int>("sCode");
        QTest::addColumn<QString>("question");
        // Leaving with one's own store and removing another are different steps, so each has its
        // own wording.
        QTest::newRow("this store") << 1001 << "Take this account out of the branch group?";
        QTest::newRow("another store")
            << 1002 << "Unlink this branch? Its account and data stay as they are, and it gets a new code.";
    }
    void branchesUnlinkAsks()
    {
        QFETCH(int, sCode);
        QFETCH(QString, question);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto* page = open<BranchesPage>(SettingsRoutes::kBranches);
        QVERIFY(page);
        QTRY_COMPARE(page->tiles().size(), 2);
        int index = 0;
        // Finds the card by its store code, so the test does not depend on their order. Both 1001
        // and 1002 are among the two cards waited for above.
        while (page->tiles()[index]->branch().code != sCode)
            ++index;
        bo_.log().clear();
        page_test::click(page->unlinkButton(index));
        ConfirmDialogView* dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog()));
        QVERIFY(dialog->findChildren<TextLine*>().size() > 0);
        // The question is one of several texts in the dialog, so all of its lines are searched.
        bool asked = false;
        for (const TextLine* line : dialog->findChildren<TextLine*>())
            asked = asked || line->text() == question;
        QVERIFY(asked);
        QCOMPARE(dialog->confirmColor(), AppColors::danger.color());
        QVERIFY(answer(false));
        QVERIFY(bo_.settle());
        // Declining sends nothing, and the same button has to work again right after.
        QCOMPARE(bo_.log().count(QStringLiteral("branches")), 0);
        page_test::click(page->unlinkButton(index));
        QVERIFY(answer(true));
        QTRY_COMPARE(toast(), QStringLiteral("Unlinked"));
        QCOMPARE(bo_.log().last(QStringLiteral("branches")).rawBody,
                 "{\"action\":\"unlink\",\"s_code\":" + QByteArray::number(sCode) + "}");
    }

    void branchesSwitchFromTheList()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto* page = open<BranchesPage>(SettingsRoutes::kBranches);
        QVERIFY(page);
        QTRY_COMPARE(page->tiles().size(), 2);
        // Either card may come first, so the current one is found by its mark, and the other is
        // the one that remains.
        BranchTile* here = page->tiles()[0]->isCurrent() ? page->tiles()[0] : page->tiles()[1];
        BranchTile* other = here == page->tiles()[0] ? page->tiles()[1] : page->tiles()[0];
        bool marked = false;
        for (const TextLine* line : here->findChildren<TextLine*>())
            marked = marked || line->text() == QStringLiteral("You're here");
        QVERIFY(marked);
        bo_.log().clear();
        // Pressing the card of the store already open has to do nothing: no request goes out.
        page_test::click(here);
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(QStringLiteral("branches")), 0);
        page_test::click(other);
        // A switch ends in a restart of the app, which the fixture counts instead of carrying it
        // out.
        QTRY_COMPARE(f_.restarts(), 1);
        QCOMPARE(bo_.log().last(QStringLiteral("branches")).rawBody,
                 QByteArray("{\"action\":\"switch\",\"s_code\":1002}"));
        QTRY_COMPARE(toast(), QStringLiteral("Switched to Kestrel Phone Repair – Beşiktaş"));
    }

    void branchesKeepTheTypedCodeAcrossALanguageSwitch()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto* page = open<BranchesPage>(SettingsRoutes::kBranches);
        QVERIFY(page);
        QTRY_VERIFY(page->codeField());
        type(page->codeField(), QStringLiteral("ATSH-5512"));
        QVERIFY(switchLanguage(QStringLiteral("ar"), page));
        QCOMPARE(page->codeField()->text(), QStringLiteral("ATSH-5512"));
        // The tooltip has to follow the new language while the typed code stays as it is.
        QCOMPARE(page->unlinkButton(0)->toolTip(), tx("branches.unlink"));
    }

    // Pictures ------------------------------------------------------------------------------------

    void pictures()
    {
        // Takes a route and a size and returns a function that builds the window, so that
        // renderGallery decides when this happens. Each call of that function builds a new
        // navigator.
        const auto page = [this](const char* route, QSize size) {
            return [this, route, size]() -> std::unique_ptr<Navigator> {
                // Drops the old window first. With the assignment alone, the new one would be
                // built while the old one still existed.
                root_.reset();
                root_ =
                    page_test::showSection(SettingsRoutes::sectionRoutes(), QString::fromLatin1(route), nullptr, size);
                // Hands the navigator over to the caller, which leaves root_ empty. Null means
                // that the window did not appear or the requests did not settle.
                return QTest::qWaitForWindowExposed(root_.get()) && bo_.settle() ? std::move(root_) : nullptr;
            };
        };
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        page_test::renderGallery(QStringLiteral("account_profile"), page(SettingsRoutes::kProfile, {900, 1000}), 300);
        page_test::renderGallery(QStringLiteral("account_delete_admin"),
                                 page(SettingsRoutes::kDeleteAccount, {900, 1300}), 300);
        // Signs in as staff, because the deletion page looks different without the choice of
        // scope; after this picture the admin signs in again.
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        page_test::renderGallery(QStringLiteral("account_delete_staff"),
                                 page(SettingsRoutes::kDeleteAccount, {900, 1200}), 300);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        page_test::renderGallery(QStringLiteral("account_referral_wide"), page(SettingsRoutes::kReferral, {900, 1100}),
                                 300);
        page_test::renderGallery(QStringLiteral("account_referral_narrow"),
                                 page(SettingsRoutes::kReferral, {380, 1300}), 300);
        page_test::renderGallery(
            QStringLiteral("account_withdraw_dialog"),
            [&]() -> std::unique_ptr<Navigator> {
                // The second pair of parentheses runs the builder at once. From here on the window
                // belongs to nav and not to root_, so the dialog has to be looked for through nav.
                auto nav = page(SettingsRoutes::kReferral, {900, 900})();
                auto* referral = nav ? qobject_cast<ReferralPage*>(nav->currentPage()) : nullptr;
                // The button is there only after the figures have loaded. Giving up returns null,
                // just as the plain builder does.
                if (!referral || !QTest::qWaitFor([&] { return referral->withdrawButton() != nullptr; }, 5000))
                    return nullptr;
                page_test::click(referral->withdrawButton());
                if (!QTest::qWaitFor([&] { return nav->findChild<OneFieldDialog*>() != nullptr; }, 5000))
                    return nullptr;
                return nav;
            },
            600);
        page_test::renderGallery(QStringLiteral("account_branches_list"), page(SettingsRoutes::kBranches, {900, 1100}),
                                 300);
        // Emptied only after the picture of the list has been taken, since the pages opened from
        // here on load the changed data.
        bo_.shop().data()["branches"] = Json::array();
        page_test::renderGallery(QStringLiteral("account_branches_empty"), page(SettingsRoutes::kBranches, {900, 1100}),
                                 300);
    }
};

// Creates a full application object with widget support, which the real windows, the clipboard and
// the clicks in these tests need.
QTEST_MAIN(TstAccountPages)
#include "tst_account_pages.moc"
