// The debt account and its payment sheet on a real root navigator against the test back office:
// the sheet's currency, chips and prefill, a refused amount, a payment and the new balance the
// service gives; the statement's rows by type; the undo by role, cancelled and confirmed; the
// sheet across a language switch; and the pictures.
#include "core/data/scoped.h"
#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/debts/account/debt_account_page.h"
#include "features/debts/account/move_row.h"
#include "features/debts/account/pay_sheet.h"
#include "features/debts/debts_routes.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/navigator.h"
#include "ui/theme/app_colors.h"

#include <QLineEdit>
#include <QtTest/QtTest>

using page_test::click;

namespace {

// Works the page and its sheet with clicks and key presses, then compares the texts and colours on
// screen with the requests in the back office's log. A test signs in first, then open() shows the
// account on a new navigator and waits for its load, and openSheet() puts the payment sheet over
// it. The navigator in root_ holds the pages, so pointers to a page, its rows or its sheet are
// good only until the next open() or the cleanup. Waits stand before most checks because answers
// and overlays arrive through the event loop.
const QString kPayment = QStringLiteral("client_payment");
const QString kAccount = QStringLiteral("client_account");

} // namespace

class TstDebtAccountPage : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();
    // Empty before the first open() and after a gallery has taken the navigator; shown() allows
    // for both.
    std::unique_ptr<Navigator> root_;
    std::unique_ptr<RecordingNotices> notices_;

    // Replaces the navigator and gives its page once the first load has ended. Null means another
    // page came up, the window was not exposed, or the load took over five seconds.
    DebtAccountPage* open(qint64 id, QSize size = QSize(1000, 860))
    {
        root_ = page_test::showSection(DebtsRoutes::sectionRoutes(), QString::fromLatin1(DebtsRoutes::kAccount),
                                       Json(id), size);
        auto* page = qobject_cast<DebtAccountPage*>(root_->currentPage());
        if (!page || !QTest::qWaitForWindowExposed(root_.get()))
            return nullptr;
        if (!QTest::qWaitFor([page] { return !page->controller()->loading.get(); }, 5000) || !bo_.settle())
            return nullptr;
        return page;
    }
    // Looks at the navigator's top page only, first the page itself and then its descendants. A
    // sheet or dialog therefore counts as shown while it is on top, and null tells that it has
    // closed.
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
    // The wait gives only yes or no, so the sheet is looked up once more for the caller.
    PaySheet* openSheet(DebtAccountPage* page)
    {
        click(page->receiveButton());
        if (!QTest::qWaitFor([this] { return shown<PaySheet>() != nullptr; }, 5000))
            return nullptr;
        return shown<PaySheet>();
    }
    // The tests need the line edit itself to select, type and read; another kind of editor gives
    // null.
    static QLineEdit* editor(AppTextField* field) { return qobject_cast<QLineEdit*>(field->editor()); }
    // Finds a row by its type, so the tests do not depend on its place in the statement. Null when
    // there is none.
    static MoveRow* firstOf(DebtAccountPage* page, AccountMove::Kind kind)
    {
        for (MoveRow* row : page->moves()) {
            if (row->move().kind == kind)
                return row;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        // As the application has it: an amount without a currency is in the signed-in store's.
        Fmt::setCurrencyProvider([] {
            // Looked up at each call and not captured, because the provider is set once while the
            // session changes from test to test.
            const SessionService* s = SessionService::I();
            return s ? s->currency() : QString();
        });
    }
    void cleanupTestCase() { Fmt::setCurrencyProvider({}); }

    void init()
    {
        f_.setUp();
        notices_ = std::make_unique<RecordingNotices>();
    }
    void cleanup()
    {
        // The order matters: requests end while the page can still take their answers, then the
        // page goes, and only then the scoped objects and notices it may use.
        QVERIFY(bo_.settleWithTick());
        root_.reset();
        Scoped::clear();
        notices_.reset();
        // Done here and not in the language test, since a failed check leaves that test early and
        // the next ones expect English.
        Translation::instance().setLanguage(QStringLiteral("en"));
        f_.tearDown();
    }

    // Two currencies: the sheet starts on the larger balance with two chips; another chip
    // prefills its own balance. A grouped amount is refused; "12,5" goes as 12.5, the sheet closes
    // and the page shows the balance the service gives.
    void aPaymentThroughTheSheet()
    {
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        DebtAccountPage* page = open(1011);
        QVERIFY(page);
        QCOMPARE(page->owedLine()->text(), QStringLiteral("₺475.75 + $40"));
        QCOMPARE(page->owedLine()->color(), AppColors::danger);
        PaySheet* sheet = openSheet(page);
        QVERIFY(sheet);
        // The bare numbers are compared, 475.75 against 40, with no exchange rate.
        QCOMPARE(sheet->controller().currency.get(), QStringLiteral("TRY"));
        QCOMPARE(sheet->currencyChips().size(), 2);
        QCOMPARE(editor(sheet->amountField())->text(), QStringLiteral("475.75"));
        // The chips stand in the order of the balances, TRY then USD. Going there and back shows
        // that each choice fills in that currency's whole balance again.
        click(sheet->currencyChips().at(1));
        QCOMPARE(sheet->controller().currency.get(), QStringLiteral("USD"));
        QCOMPARE(editor(sheet->amountField())->text(), QStringLiteral("40"));
        click(sheet->currencyChips().at(0));
        QCOMPARE(editor(sheet->amountField())->text(), QStringLiteral("475.75"));

        bo_.log().clear();
        // Without the selection the keys would be added to the prefilled "475.75" and not replace
        // it.
        editor(sheet->amountField())->selectAll();
        // A comma alone is the decimal sign, as "12,5" below shows, so an amount with both a comma
        // and a point is refused whole and not guessed at.
        QTest::keyClicks(editor(sheet->amountField()), QStringLiteral("1,234.50"));
        click(sheet->saveButton());
        QTRY_COMPARE(notices_->shown.size(), 1);
        QCOMPARE(notices_->shown.last().text, QStringLiteral("Enter a valid amount"));
        // Gives a request sent by mistake time to reach the log; a count taken at once could be 0
        // too early.
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kPayment), 0);
        // The refusal leaves the sheet open, so the amount can be corrected in place.
        QVERIFY(shown<PaySheet>());

        editor(sheet->amountField())->selectAll();
        QTest::keyClicks(editor(sheet->amountField()), QStringLiteral("12,5"));
        click(sheet->saveButton());
        QTRY_VERIFY(!shown<PaySheet>());
        QVERIFY(bo_.settleWithTick());
        QCOMPARE(bo_.log().last(kPayment).body,
                 (Json{{"client_id", 1011}, {"amount", 12.5}, {"currency", "TRY"}, {"method", "cash"}, {"note", ""}}));
        QCOMPARE(notices_->shown.last().text, QStringLiteral("Payment recorded"));
        // The page loads again by itself after the sheet closes: 475.75 − 12.5 = 463.25, and the
        // dollars stay as they were.
        QTRY_COMPARE(page->owedLine()->text(), QStringLiteral("₺463.25 + $40"));
    }

    // The sheet keeps what was typed, the currency and the method across a language switch.
    void aLanguageSwitchKeepsTheSheet()
    {
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        DebtAccountPage* page = open(1011);
        QVERIFY(page);
        PaySheet* sheet = openSheet(page);
        QVERIFY(sheet);
        // Each value set from here on differs from what a new sheet starts with: USD and not TRY,
        // 7 and not 40, card and not cash. A sheet that started over would be caught.
        click(sheet->currencyChips().at(1));
        editor(sheet->amountField())->selectAll();
        QTest::keyClicks(editor(sheet->amountField()), QStringLiteral("7"));
        editor(sheet->noteField())->setFocus();
        QTest::keyClicks(editor(sheet->noteField()), QStringLiteral("half"));
        sheet->controller().method = QStringLiteral("card");
        Translation::instance().setLanguage(QStringLiteral("tr"));
        // Delivers what the switch has queued before the sheet is looked at.
        QCoreApplication::sendPostedEvents();
        const QString title = tx(QStringLiteral("debts.receive"));
        // If the Turkish text were missing and the English came back, the search below would pass
        // without any switch.
        QVERIFY(title != QStringLiteral("Receive payment"));
        // The lines are fetched anew on each try, as the sheet may replace them while it changes
        // language.
        QTRY_VERIFY([&] {
            for (TextLine* line : sheet->findChildren<TextLine*>()) {
                if (line->text() == title)
                    return true;
            }
            return false;
        }());
        // Read through the pointer taken before the switch, so the sheet itself has to survive it.
        QCOMPARE(editor(sheet->amountField())->text(), QStringLiteral("7"));
        QCOMPARE(editor(sheet->noteField())->text(), QStringLiteral("half"));
        QCOMPARE(sheet->controller().currency.get(), QStringLiteral("USD"));
        QCOMPARE(sheet->controller().method.get(), QStringLiteral("card"));
        QTest::keyClick(root_.get(), Qt::Key_Escape);
        QTRY_VERIFY(!shown<PaySheet>());
    }

    // The amount's colour follows the type: a payment green, a sale or a repair red.
    void theStatementRows()
    {
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        DebtAccountPage* page = open(1003);
        QVERIFY(page);
        QCOMPARE(page->moves().size(), 4);
        MoveRow* payment = firstOf(page, AccountMove::Kind::payment);
        MoveRow* sale = firstOf(page, AccountMove::Kind::sale);
        QVERIFY(payment && sale);
        QCOMPARE(payment->amountLine()->text(), QStringLiteral("− ₺1,850"));
        QCOMPARE(payment->amountLine()->color(), AppColors::success);
        QCOMPARE(sale->amountLine()->text(), QStringLiteral("+ $20.50"));
        QCOMPARE(sale->amountLine()->color(), AppColors::danger);
        // Checked as a cashier: that role still has the links, the payment and the statement.
        QVERIFY(page->fileLink());
        QVERIFY(page->purchasesLink());
        QVERIFY(page->receiveButton());
        QVERIFY(page->statementButton());
    }

    // A cashier has no undo and a long press does nothing; the owner's cancelled undo sends
    // nothing, a confirmed one deletes the payment, says "Saved" and shows the balance again.
    void theUndo()
    {
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        DebtAccountPage* page = open(1005);
        QVERIFY(page);
        MoveRow* payment = firstOf(page, AccountMove::Kind::payment);
        QVERIFY(payment);
        QVERIFY(!payment->undoButton());
        QTest::mousePress(payment, Qt::LeftButton, Qt::NoModifier, payment->rect().center());
        // This wait is meant to run out with the button still held. Its 900 ms must stay longer
        // than the row's long-press time, or the check would pass without proving anything.
        QVERIFY(!QTest::qWaitFor([this] { return shown<ConfirmDialogView>() != nullptr; }, 900));
        QTest::mouseRelease(payment, Qt::LeftButton, Qt::NoModifier, payment->rect().center());

        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // The second open() drops the cashier's page, so both the page and the row have to be
        // fetched again.
        page = open(1005);
        QVERIFY(page);
        payment = firstOf(page, AccountMove::Kind::payment);
        QVERIFY(payment && payment->undoButton());
        // Taken by value, because the row may be gone by the time the body is compared.
        const qint64 ref = payment->move().ref;
        bo_.log().clear();
        click(payment->undoButton());
        QTRY_VERIFY(shown<ConfirmDialogView>());
        click(shown<ConfirmDialogView>()->cancelButton());
        QTRY_VERIFY(!shown<ConfirmDialogView>());
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(kPayment), 0);

        // The long press asks the same question.
        QTest::mousePress(payment, Qt::LeftButton, Qt::NoModifier, payment->rect().center());
        QTRY_VERIFY(shown<ConfirmDialogView>());
        // Let go only once the dialog is up; an earlier release would end the press before it
        // counts as long.
        QTest::mouseRelease(payment, Qt::LeftButton, Qt::NoModifier, payment->rect().center());
        click(shown<ConfirmDialogView>()->confirmButton());
        QTRY_COMPARE(bo_.log().count(kPayment), 1);
        QCOMPARE(bo_.log().last(kPayment).body, (Json{{"delete", ref}}));
        // The account owed 1,200, and the deleted payment of 1,200 is owed again.
        QTRY_COMPARE(page->owedLine()->text(), QStringLiteral("₺2,400"));
        QCOMPARE(notices_->shown.last().text, QStringLiteral("Saved"));
    }

    // Each builder opens its own page and hands the navigator over to the gallery, which leaves
    // root_ empty. A null tells the gallery that the page or the sheet did not come up.
    void pictures()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        page_test::renderGallery(
            QStringLiteral("debt_account"),
            [this]() -> std::unique_ptr<Navigator> {
                if (!open(1011))
                    return nullptr;
                return std::move(root_);
            },
            400);
        page_test::renderGallery(
            QStringLiteral("pay_sheet_short"),
            [this]() -> std::unique_ptr<Navigator> {
                // Lower than the usual 860, to draw the sheet where height is short.
                DebtAccountPage* page = open(1011, QSize(1000, 560));
                if (!page || !openSheet(page))
                    return nullptr;
                return std::move(root_);
            },
            400);
    }
};

// Widgets need a full application, unlike the controller tests.
QTEST_MAIN(TstDebtAccountPage)
#include "tst_debt_account_page.moc"
