// The invoice view in the signed-in shell against the test back office: the placeholder, the
// header's actions by the right to manage, the sheet (the paid and due rows, the due colour, the
// stamp of a voided invoice), the WhatsApp button without a phone, sharing into the Downloads
// folder, the void and delete with their questions and what follows each, a language switch that
// keeps the scroll, and the pictures for the gallery (plain and voided).
#include "core/api/api_client.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/share_plugin.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/invoices/invoices_routes.h"
#include "features/invoices/search/invoices_page.h"
#include "features/invoices/view/invoice_actions_dialog.h"
#include "features/invoices/view/invoice_paper.h"
#include "features/invoices/view/invoice_view_page.h"
#include "features/invoices/view/invoice_whatsapp_button.h"
#include "features/shell/shell_controller.h"
#include "host/plugins/qt_share_plugin.h"
#include "tests/support/app/shell_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/overlays/choice_row.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using page_test::click;

namespace {

constexpr int kRepair = 5001; // delivered, paid in full
constexpr int kVoided = 5005; // cancelled
// A sale, unlike the two repairs above, so it is opened with the type "sale". Voiding it leaves
// the view for the list, while a voided repair stays on screen with its stamp.
constexpr int kSale = 7001;

} // namespace

// Each test starts signed in as admin with a new Downloads folder, set up in init(). A test that
// needs a different record calls serveChanged() first and open() second, because the changed
// answer is used up by the next invoices_get. open() can return null or a page showing an error,
// so the tests check both the page and the part they need before using them.
class TstInvoiceViewPage : public QObject {
    Q_OBJECT

    ShellFixture f_;
    // Installed as the global registry for the whole run. It is handed a raw pointer to the share
    // plugin, which share_ owns, so a new plugin must be registered again in each init().
    PluginRegistry registry_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QtSharePlugin> share_;

    BackofficeFixture& bo() { return f_.signedIn().bo(); }
    // Needs dir_, so it can be called only once init() has made the temporary folder.
    QString downloads() const { return dir_->filePath(QStringLiteral("Downloads")); }

    // The invoices section with the view of `type` and `id` opened above it.
    InvoiceViewPage* open(const QString& type, qint64 id, int width = 1200, int height = 760)
    {
        // The list is opened first so that there is a page underneath the view. The void and
        // delete tests rely on it: when the view closes, the current page must be an InvoicesPage.
        if (!f_.openSection<InvoicesPage>(QString::fromLatin1(InvoicesRoutes::kList), width, height))
            return nullptr;
        // The navigation is started without waiting for its result; the wait below finds the page
        // instead.
        detached(AppNav::to(QString::fromLatin1(InvoicesRoutes::kView), InvoicesRoutes::viewOf(type, id)));
        InvoiceViewPage* page = nullptr;
        // Until the view is on top, currentPage() is still the list and the cast gives null, so
        // the wait goes on. A shown error also ends it, so a failed load comes back at once
        // instead of running out the five seconds.
        const bool shown = QTest::qWaitFor(
            [&] {
                page = qobject_cast<InvoiceViewPage*>(AppNav::shell()->currentPage());
                return page && (page->paper() || page->errorShown());
            },
            5000);
        // settle() is reached only when the view was shown. The page may still be in its error
        // state here, which is why callers also check paper() or the button they are about to use.
        return shown && bo().settle() ? page : nullptr;
    }
    // The demo shop's invoice of that repair, changed by `edit`, served once in its place.
    void serveChanged(int id, const std::function<void(Json&)>& edit)
    {
        // The real record is fetched before the changed answer is registered, otherwise this
        // request would itself receive it. The edit then has to name only the fields a test cares
        // about.
        const auto fetched =
            runTask(ApiClient::I().get(QStringLiteral("invoices_get"), Json{{"type", "repair"}, {"repair_id", id}}));
        // QVERIFY in a helper returns from the helper alone. The test is marked as failed, but its
        // body still runs on with the unchanged record.
        QVERIFY(fetched.value);
        Json answer = *fetched.value;
        answer["success"] = true;
        edit(answer);
        // The count of 1 makes this a single replacement: a second invoices_get, such as a reload,
        // gets the shop's own record again.
        bo().server().answerJson(QStringLiteral("invoices_get"), 200, answer, 1);
    }
    // Dialogs open on the root navigator, above the shell. With none open this is the page that
    // holds the shell, so the lookups below find nothing and return null.
    QWidget* overlay() const { return f_.root ? f_.root->currentPage() : nullptr; }
    // Looked up afresh on every call and never kept, so a test can wait with QTRY_VERIFY for the
    // dialog both to appear and to be gone.
    InvoiceActionsDialog* actions() const
    {
        return overlay() ? overlay()->findChild<InvoiceActionsDialog*>() : nullptr;
    }
    ConfirmDialogView* confirm() const { return overlay() ? overlay()->findChild<ConfirmDialogView*>() : nullptr; }
    // Empty both when there is no toast and when the toast has no text, so an empty result serves
    // as the check that nothing was told.
    static QString toastText() { return Toast::current() ? Toast::current()->text() : QString(); }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        PluginRegistry::setInstance(&registry_);
    }

    // registry_ is a member and dies with this object, so the global pointer to it is cleared
    // first.
    void cleanupTestCase() { PluginRegistry::setInstance(nullptr); }

    void init()
    {
        f_.setUp();
        QVERIFY(f_.signedIn().signIn(QStringLiteral("admin")));
        // The tests compare English texts, and a language test that failed halfway could have left
        // Arabic behind.
        Translation::instance().setLanguage(QStringLiteral("en"));
        dir_ = std::make_unique<QTemporaryDir>();
        share_ = std::make_unique<QtSharePlugin>(downloads(), [](const QString&) {});
        registry_.add<SharePlugin>(share_.get());
        // The toast is global. One left from an earlier test could satisfy a toast check too
        // early, or break the check that sharing shows none.
        Toast::hide();
    }

    void cleanup()
    {
        f_.tearDown();
        Toast::hide();
    }

    // Does not use open(), which waits for the sheet and would miss the placeholder. The delay
    // must be set before the navigation, since the page asks for its record as it opens.
    void aPlaceholderUntilTheRecord()
    {
        QVERIFY(f_.openSection<InvoicesPage>(QString::fromLatin1(InvoicesRoutes::kList), 1200));
        bo().server().delay(QStringLiteral("invoices_get"), 400, 1);
        detached(AppNav::to(QString::fromLatin1(InvoicesRoutes::kView),
                            InvoicesRoutes::viewOf(QStringLiteral("repair"), kRepair)));
        InvoiceViewPage* page = nullptr;
        // The extra parentheses keep the assignment one macro argument and mark it as intended.
        // The checks that follow must run within the 400 ms for which the answer is held back.
        QTRY_VERIFY((page = qobject_cast<InvoiceViewPage*>(AppNav::shell()->currentPage())));
        QVERIFY(page->skeletonShown());
        QCOMPARE(page->titleLine()->text(), QStringLiteral("Invoice"));
        // Without a record there is nothing to share, so the button does not exist yet; it comes
        // with the sheet, when the title changes from "Invoice" to the number.
        QVERIFY(!page->shareButton());
        QTRY_VERIFY(page->paper());
        QCOMPARE(page->titleLine()->text(), QStringLiteral("INV-KD-24001"));
        QVERIFY(page->shareButton());
        QVERIFY(page->backShown());
        QVERIFY(!page->paper()->stampShown());
    }

    // The empty text means the key is taken out of the answer; the others are parsed as JSON. So
    // "1" becomes the number 1, which does not grant the right: the boolean true is the one value
    // here that shows the buttons.
    void theRightToManageShowsEditAndDelete_data()
    {
        QTest::addColumn<QString>("canManage");
        QTest::addColumn<bool>("shown");
        QTest::newRow("missing") << "" << false;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("one") << "1" << false;
        QTest::newRow("true") << "true" << true;
    }

    void theRightToManageShowsEditAndDelete()
    {
        QFETCH(QString, canManage);
        QFETCH(bool, shown);
        serveChanged(kRepair, [&](Json& a) {
            a.erase("can_manage");
            if (!canManage.isEmpty())
                a["can_manage"] = Json::parse(canManage.toStdString());
        });
        InvoiceViewPage* page = open(QStringLiteral("repair"), kRepair);
        QVERIFY(page && page->paper());
        QVERIFY(page->shareButton());
        // The buttons are compared with null, not by visibility: without the right they are not
        // there at all. Sharing does not depend on the right.
        QCOMPARE(page->editButton() != nullptr, shown);
        QCOMPARE(page->deleteButton() != nullptr, shown);
    }

    // A null paid hides its row while a paid of 0 shows it, so null and zero are different cases.
    // An empty due means the key is removed. A due of 250 is drawn in the warning colour, a due of
    // 0 in the success colour.
    void thePaidAndDueRows_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("due");
        QTest::addColumn<bool>("paidShown");
        QTest::addColumn<bool>("dueShown");
        QTest::addColumn<bool>("warning");
        QTest::newRow("null paid, none due") << "null"
                                             << "" << false << false << false;
        QTest::newRow("zero paid, owed") << "0"
                                         << "250" << true << true << true;
        QTest::newRow("nothing due") << "100"
                                     << "0" << true << true << false;
    }

    void thePaidAndDueRows()
    {
        QFETCH(QString, paid);
        QFETCH(QString, due);
        QFETCH(bool, paidShown);
        QFETCH(bool, dueShown);
        QFETCH(bool, warning);
        serveChanged(kRepair, [&](Json& a) {
            a["paid"] = Json::parse(paid.toStdString());
            a.erase("due");
            if (!due.isEmpty())
                a["due"] = Json::parse(due.toStdString());
        });
        InvoiceViewPage* page = open(QStringLiteral("repair"), kRepair);
        QVERIFY(page && page->paper());
        QCOMPARE(page->paper()->paidShown(), paidShown);
        QCOMPARE(page->paper()->dueShown(), dueShown);
        // The colour is compared only when the row is shown; the first data row has no due row to
        // ask.
        if (dueShown)
            QCOMPARE(page->paper()->dueColor(), (warning ? AppColors::warning : AppColors::success).color());
    }

    void aVoidedInvoiceIsStampedAndOffersOnlyTheDelete()
    {
        InvoiceViewPage* page = open(QStringLiteral("repair"), kVoided);
        QVERIFY(page && page->paper());
        QVERIFY(page->paper()->stampShown());
        click(page->deleteButton());
        QTRY_VERIFY(actions());
        // An invoice that is already voided cannot be voided again, so the dialog offers the
        // delete alone.
        QVERIFY(!actions()->voidChoice());
        QVERIFY(actions()->deleteChoice());
        QCOMPARE(actions()->deleteChoice()->title(), QStringLiteral("Delete for good"));
        // Dismissed: nothing is sent.
        QTest::keyClick(overlay(), Qt::Key_Escape);
        QTRY_VERIFY(!actions());
        // Settling before counting gives a request sent late the time to reach the log; counting
        // at once could pass too early.
        QVERIFY(bo().settle());
        QCOMPARE(bo().log().count(QStringLiteral("invoices_action")), 0);
    }

    void noPhoneNoChat()
    {
        // The whole "wa" object is replaced. The button stays and can be pressed without a phone;
        // the press is answered by a toast.
        serveChanged(kRepair, [](Json& a) { a["wa"] = {{"phone", ""}, {"text", "Hello"}}; });
        InvoiceViewPage* page = open(QStringLiteral("repair"), kRepair);
        QVERIFY(page && page->whatsappButton());
        click(page->whatsappButton());
        QTRY_COMPARE(toastText(), QStringLiteral("The customer has no valid phone number"));
    }

    void shareSavesTheFileUnderItsNumber()
    {
        InvoiceViewPage* page = open(QStringLiteral("repair"), kRepair);
        QVERIFY(page && page->shareButton());
        click(page->shareButton());
        QTRY_VERIFY(QFileInfo::exists(QDir(downloads()).filePath(QStringLiteral("INV-KD-24001.pdf"))));
        // The file can exist before the action has ended. Waiting for busy to clear means a
        // message shown at the end would be seen by the next check, which expects a successful
        // share to say nothing.
        QTRY_VERIFY(!page->controller()->busy.get());
        QVERIFY(toastText().isEmpty());
    }

    void voidingASaleLeavesThePage()
    {
        InvoiceViewPage* page = open(QStringLiteral("sale"), kSale);
        QVERIFY(page && page->deleteButton());
        click(page->deleteButton());
        QTRY_VERIFY(actions() && actions()->voidChoice());
        QCOMPARE(actions()->voidChoice()->title(), QStringLiteral("Undo the sale (device back in stock)"));
        click(actions()->voidChoice());
        QTRY_COMPARE(toastText(), QStringLiteral("Cancelled"));
        QTRY_VERIFY(qobject_cast<InvoicesPage*>(AppNav::shell()->currentPage()));
        // The exact body is compared, so an extra field would fail as well: type "sale", id 7001,
        // act "void".
        QCOMPARE(bo().log().last(QStringLiteral("invoices_action")).body,
                 (Json{{"type", "sale"}, {"id", kSale}, {"act", "void"}}));
    }

    void voidingARepairStaysOnTheStampedRecord()
    {
        InvoiceViewPage* page = open(QStringLiteral("repair"), kRepair);
        QVERIFY(page && page->deleteButton());
        // A QPointer turns null if the sheet is deleted, so the comparison below fails when the
        // page builds a new sheet instead of updating this one.
        QPointer<InvoicePaper> paper = page->paper();
        click(page->deleteButton());
        QTRY_VERIFY(actions() && actions()->voidChoice());
        click(actions()->voidChoice());
        QTRY_COMPARE(toastText(), QStringLiteral("Cancelled"));
        // Polled because the stamp comes with the updated record, which may arrive after the
        // toast.
        QTRY_VERIFY(page->paper()->stampShown());
        QCOMPARE(AppNav::shell()->currentPage(), page);
        // The same sheet, its texts replaced.
        QCOMPARE(page->paper(), paper.data());
        QVERIFY(bo().settleWithTick());
    }

    void decliningTheSecondQuestionSendsNothing()
    {
        InvoiceViewPage* page = open(QStringLiteral("repair"), kRepair);
        QVERIFY(page && page->deleteButton());
        click(page->deleteButton());
        QTRY_VERIFY(actions() && actions()->deleteChoice());
        click(actions()->deleteChoice());
        QTRY_VERIFY(confirm());
        QCOMPARE(confirm()->confirmText(), QStringLiteral("Delete"));
        click(confirm()->cancelButton());
        QTRY_VERIFY(!confirm());
        // Cancelling must send nothing and must also release the page: busy is off and the buttons
        // react again. Otherwise the second half of this test could not press delete once more.
        QVERIFY(bo().settle());
        QCOMPARE(bo().log().count(QStringLiteral("invoices_action")), 0);
        QVERIFY(!page->controller()->busy.get());
        QVERIFY(page->whatsappButton()->isInteractive());
        QVERIFY(page->printButton()->isInteractive());

        // Confirmed, the repair goes and so does the page.
        click(page->deleteButton());
        QTRY_VERIFY(actions() && actions()->deleteChoice());
        click(actions()->deleteChoice());
        QTRY_VERIFY(confirm());
        click(confirm()->confirmButton());
        QTRY_COMPARE(toastText(), QStringLiteral("Deleted"));
        // The view has left the screen by now, so `page` must not be used after this point.
        QTRY_VERIFY(qobject_cast<InvoicesPage*>(AppNav::shell()->currentPage()));
    }

    void aLanguageSwitchKeepsTheScroll()
    {
        // The low height of 560 makes the sheet taller than its view, so that there is something
        // to scroll.
        InvoiceViewPage* page = open(QStringLiteral("repair"), kRepair, 1200, 560);
        QVERIFY(page && page->scrollArea());
        QScrollBar* bar = page->scrollArea()->verticalScrollBar();
        // The bar's maximum is 0 until the sheet has been laid out. Half of it is then chosen so
        // that a jump to the top or to the end would both be noticed.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        const int at = bar->value();
        QPointer<InvoicePaper> paper = page->paper();
        // Arabic first and English last, so the test also ends in the language and direction it
        // started with.
        for (const char* language : {"ar", "en"}) {
            Translation::instance().setLanguage(QLatin1String(language));
            QApplication::setLayoutDirection(QByteArray(language) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
            // Lets the relabelling and the new layout run. Without the wait, the comparisons could
            // pass before anything had changed.
            QTest::qWait(30);
            QCOMPARE(page->paper(), paper.data());
            QCOMPARE(bar->value(), at);
        }
    }

    void pictures_data()
    {
        QTest::addColumn<int>("repair");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << kRepair << "invoice_view";
        QTest::newRow("voided") << kVoided << "invoice_view_voided";
    }

    void pictures()
    {
        QFETCH(int, repair);
        QFETCH(QString, name);
        // The callback builds a complete window for each picture and hands it over; a null return
        // says the page could not be brought into a state worth drawing.
        page_test::renderGallery(
            name,
            [repair]() -> std::unique_ptr<Navigator> {
                auto root =
                    page_test::showSection(InvoicesRoutes::sectionRoutes(), QString::fromLatin1(InvoicesRoutes::kView),
                                           InvoicesRoutes::viewOf(QStringLiteral("repair"), repair), QSize(1100, 900));
                auto* page = qobject_cast<InvoiceViewPage*>(root->currentPage());
                // The logo can appear later than the sheet, so both are awaited; otherwise the
                // picture might be taken without it.
                if (!page || !QTest::qWaitFor([&] { return page->paper() && page->paper()->logoShown(); }, 5000))
                    return nullptr;
                return root;
            },
            400);
        QVERIFY(bo().settle());
    }
};

QTEST_MAIN(TstInvoiceViewPage)
#include "tst_invoice_view_page.moc"
