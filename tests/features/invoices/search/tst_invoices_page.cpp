// The invoice search page in the signed-in shell against the test back office: placeholders
// until the first answer, the rows with their raw amounts, the progress line while a search runs,
// the kind tiles, the error view with its retry and the empty view, a tap opening the invoice, a
// language switch that keeps the kind, the text and the scroll, and the pictures for the gallery.
#include "core/data/scoped.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/invoices/invoices_routes.h"
#include "features/invoices/search/invoice_kind_tile.h"
#include "features/invoices/search/invoices_controller.h"
#include "features/invoices/search/invoices_page.h"
#include "features/shell/shell_controller.h"
#include "tests/support/app/shell_fixture.h"
#include "tests/support/ui/page_test.h"
#include "tests/support/ui/visible_texts.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/progress_line.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/nav/app_nav.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QtTest/QtTest>

using page_test::click;

// Drives the real page inside the shell against an in-process test back office. Each test starts
// from a fresh fixture signed in as admin, scripts the search replies it needs before the page
// asks, then polls with the QTRY macros because answers arrive through the event loop. Tests that
// start from a settled list go through open(); those that watch the placeholders or the error view
// build the shell and navigate by hand, since open() would wait past those states or give up on
// them.
class TstInvoicesPage : public QObject {
    Q_OBJECT

    ShellFixture f_;
    BackofficeFixture& bo() { return f_.signedIn().bo(); }

    // Gives null when the page does not come up or its list is not in the `list` state within five
    // seconds, so callers check the pointer before using it. An empty but successful answer also
    // counts as `list`.
    InvoicesPage* open(int width = 1200, int height = 760)
    {
        InvoicesPage* page = f_.openSection<InvoicesPage>(QString::fromLatin1(InvoicesRoutes::kList), width, height);
        if (!page || !QTest::qWaitFor([&] { return page->list()->shown() == PagedListView::Shown::list; }, 5000))
            return nullptr;
        return page;
    }
    // Reads the whole log since it was last cleared. A test that looks at first() clears the log
    // beforehand, or it would see the search made on opening.
    QList<HttpRequest> searches() { return bo().log().of(QStringLiteral("invoices_search")); }
    // A successful answer with ids 1 to n: rows(2) holds "Customer 1" and "Customer 2", each with
    // a total of 150 USD.
    static Json rows(int n)
    {
        Json data = Json::array();
        for (int i = 1; i <= n; ++i)
            data.push_back({{"id", i},
                            {"label", QStringLiteral("Customer %1").arg(i).toStdString()},
                            {"total", "150"},
                            {"currency", "USD"}});
        return {{"success", true}, {"data", data}};
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init()
    {
        f_.setUp();
        QVERIFY(f_.signedIn().signIn(QStringLiteral("admin")));
        // Set before every test because the expected texts are English, and a language switch test
        // that fails halfway would leave another language behind.
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    void cleanup() { f_.tearDown(); }

    void placeholdersUntilTheFirstAnswer()
    {
        // Holds back only the next search, by 400 ms. It has to be in place before the navigation,
        // or the answer could arrive before the skeleton is looked at.
        bo().server().delay(QStringLiteral("invoices_search"), 400, 1);
        QVERIFY(f_.openShell(1200));
        Scoped::find<ShellController>()->go(QString::fromLatin1(InvoicesRoutes::kList));
        InvoicesPage* page = nullptr;
        QTRY_VERIFY((page = qobject_cast<InvoicesPage*>(AppNav::shell()->currentPage())));
        QCOMPARE(page->list()->shown(), PagedListView::Shown::skeleton);
        QCOMPARE(page->list()->skeleton()->count(), InvoicesPage::kSkeletonCards);
        QVERIFY(page->progress()->isVisible());
        QTRY_COMPARE(page->list()->shown(), PagedListView::Shown::list);
        QVERIFY(page->list()->model()->rowCount() > 0);
        QTRY_VERIFY(!page->progress()->isVisible());
        // No tile has been clicked yet, so this pins down repair as the kind the page starts with.
        QVERIFY(page->tile(InvoicesController::kRepair)->isSelected());
        QVERIFY(!page->tile(InvoicesController::kSale)->isSelected());
    }

    void rowsShowTheirRawAmount()
    {
        // The amount is served as the string "150" and must appear as "150 USD", without added
        // decimals. The second row has neither total nor currency and must still count as a row.
        // The closing 1 limits the reply to a single request.
        bo().server().answerJson(
            QStringLiteral("invoices_search"), 200,
            {{"success", true},
             {"data",
              {{{"id", 9}, {"label", "Ada Lovelace · KD-1"}, {"total", "150"}, {"currency", "USD"}},
               {{"id", 10}, {"label", "Без суммы"}}}}},
            1);
        InvoicesPage* page = open();
        QVERIFY(page);
        QCOMPARE(page->list()->model()->rowCount(), 2);
        const QStringList shown = page_test::visibleTexts(f_.root.get());
        QVERIFY2(shown.contains(QStringLiteral("150 USD")), qPrintable(shown.join(QStringLiteral(" | "))));
        QVERIFY(shown.contains(QStringLiteral("Ada Lovelace · KD-1")));
    }

    void aTapOpensTheInvoiceOfTheKindChosen()
    {
        InvoicesPage* page = open();
        QVERIFY(page);
        click(page->tile(InvoicesController::kSale));
        // Waits for the end of the search as well as for rows, so that row(0) is read from the
        // settled sale list and not from one about to be replaced.
        QTRY_VERIFY(page->list()->model()->rowCount() > 0 && !page->controller()->busy.get());
        const Json first = page->list()->model()->row(0);
        PagedItemsView* items = page->list()->itemsView();
        // The rows are items of a view, not widgets of their own, so the click goes to the
        // viewport at the centre of the first row's rectangle, which visualRect() gives in
        // viewport coordinates.
        QTest::mouseClick(items->viewport(), Qt::LeftButton, Qt::NoModifier,
                          items->visualRect(page->list()->model()->index(0)).center());
        QTRY_COMPARE(AppNav::shell()->routeNames().last(), QString::fromLatin1(InvoicesRoutes::kView));
        // The whole argument object is compared, so a missing or an additional key fails as well
        // as a wrong id.
        QCOMPARE(AppNav::shell()->currentRoute()->arguments,
                 (Json{{"type", "sale"}, {"id", JsonRead::intv(first, "id")}}));
    }

    void theKindTiles()
    {
        InvoicesPage* page = open();
        QVERIFY(page);
        // Drops the opening search from the log; the count of 0 below then speaks only of the
        // click on the tile already selected.
        bo().log().clear();
        click(page->tile(InvoicesController::kRepair));
        // That nothing is sent cannot be polled for, so a request gets a short while to show up
        // before the count.
        QTest::qWait(50);
        QCOMPARE(searches().size(), 0);

        // Set on the controller just before the click: the first request logged must carry the new
        // kind and this text together, not the text with the old kind.
        page->controller()->text.set(QStringLiteral("Can"));
        bo().server().delay(QStringLiteral("invoices_search"), 400, 1);
        click(page->tile(InvoicesController::kSale));
        QVERIFY(page->tile(InvoicesController::kSale)->isSelected());
        QVERIFY(!page->tile(InvoicesController::kRepair)->isSelected());
        // Compared without polling: the repair rows must give way in the click itself. The delay
        // above keeps the sale answer from replacing the skeleton first.
        QCOMPARE(page->list()->shown(), PagedListView::Shown::skeleton);
        QVERIFY(bo().waitForRequests(1));
        QCOMPARE(JsonRead::str(searches().first().query, "type"), QStringLiteral("sale"));
        QCOMPARE(JsonRead::str(searches().first().query, "q"), QStringLiteral("Can"));
        QTRY_COMPARE(page->list()->model()->rowCount(), 1);
    }

    void theSearchBoxClearsAtOnce()
    {
        InvoicesPage* page = open();
        QVERIFY(page);
        QVERIFY(!page->search()->showsClear());
        QTest::keyClicks(page->search()->editor(), QStringLiteral("Fatma"));
        QVERIFY(page->search()->showsClear());
        QTRY_COMPARE(page->list()->model()->rowCount(), 1);
        // Cleared only after the typed search has landed, so the first entry below is the request
        // caused by the clear button.
        bo().log().clear();
        page->search()->clearButton()->click();
        QVERIFY(page->search()->editor()->text().isEmpty());
        QVERIFY(!page->search()->showsClear());
        QVERIFY(bo().waitForRequests(1));
        QCOMPARE(JsonRead::str(searches().first().query, "q"), QString());
        // More than the single match for "Fatma" shows that the list is unfiltered again.
        QTRY_VERIFY(page->list()->model()->rowCount() > 1);
    }

    void aFailureWithoutRowsShowsTheErrorView()
    {
        // Only the first search fails. The retry further down reaches the back office's normal
        // answer, which is why it ends with rows.
        bo().server().answerJson(QStringLiteral("invoices_search"), 500,
                                 {{"success", false}, {"message", "server_error"}}, 1);
        QVERIFY(f_.openShell(1200));
        Scoped::find<ShellController>()->go(QString::fromLatin1(InvoicesRoutes::kList));
        InvoicesPage* page = nullptr;
        QTRY_VERIFY((page = qobject_cast<InvoicesPage*>(AppNav::shell()->currentPage())));
        QTRY_COMPARE(page->list()->shown(), PagedListView::Shown::error);
        // The kind and the search stay usable above it.
        QVERIFY(page->search()->isVisible() && page->tile(InvoicesController::kSale)->isVisible());
        QVERIFY(page->list()->errorView()->actionButton());
        click(page->list()->errorView()->actionButton());
        QTRY_COMPARE(page->list()->shown(), PagedListView::Shown::list);
        QVERIFY(page->list()->model()->rowCount() > 0);
    }

    void nothingFoundShowsNoResults()
    {
        // A success without rows is not an error: the list still reaches the state open() waits
        // for, and the empty view shows within it.
        bo().server().answerJson(QStringLiteral("invoices_search"), 200, {{"success", true}, {"data", Json::array()}},
                                 1);
        InvoicesPage* page = open();
        QVERIFY(page);
        QCOMPARE(page->list()->model()->rowCount(), 0);
        QVERIFY(page->list()->emptyView()->isVisible());
        QVERIFY(page_test::visibleTexts(f_.root.get()).contains(QStringLiteral("No results")));
    }

    void aLanguageSwitchKeepsWhatTheUserDid()
    {
        // Served without a limit, since the opening, the tile and the typed text each search. The
        // 40 rows come back whatever is asked, which keeps the list long enough to scroll.
        bo().server().answerJson(QStringLiteral("invoices_search"), 200, rows(40));
        InvoicesPage* page = open(1200, 620);
        QVERIFY(page);
        click(page->tile(InvoicesController::kSale));
        QTest::keyClicks(page->search()->editor(), QStringLiteral("Cust"));
        // Both conditions matter: a search still waiting to start would later replace the rows,
        // move the scroll position and add to the request count taken below.
        QTRY_VERIFY(!page->controller()->pausing() && !page->controller()->busy.get());
        QScrollBar* bar = page->list()->itemsView()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // From the middle, a jump to either end would be noticed.
        bar->setValue(bar->maximum() / 2);
        const int at = bar->value();
        const qsizetype asked = bo().log().size();
        // Arabic turns the layout right to left and English turns it back. Ending in English is
        // what lets the title be compared with "Invoices".
        for (const char* language : {"ar", "en"}) {
            Translation::instance().setLanguage(QLatin1String(language));
            QApplication::setLayoutDirection(QByteArray(language) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
            // Lets the event loop deliver the updates caused by the switch before the page is
            // examined.
            QTest::qWait(30);
            QCOMPARE(page->controller()->type.get(), InvoicesController::kSale);
            QVERIFY(page->tile(InvoicesController::kSale)->isSelected());
            QCOMPARE(page->search()->editor()->text(), QStringLiteral("Cust"));
            QCOMPARE(bar->value(), at);
        }
        QCOMPARE(page->titleLine()->text(), QStringLiteral("Invoices"));
        // The switch asked nothing: invoices do not follow the language.
        QCOMPARE(bo().log().size(), asked);
        bo().server().clearOverrides();
    }

    void pictures()
    {
        // The builder makes its own navigator around the invoice routes instead of using the
        // shell. It returns null if no rows arrive within five seconds, so no picture is taken
        // from a page without data.
        page_test::renderGallery(
            QStringLiteral("invoices"),
            [this]() -> std::unique_ptr<Navigator> {
                auto root =
                    page_test::showSection(InvoicesRoutes::sectionRoutes(), QString::fromLatin1(InvoicesRoutes::kList),
                                           nullptr, QSize(1100, 720));
                auto* page = qobject_cast<InvoicesPage*>(root->currentPage());
                if (!page || !QTest::qWaitFor([&] { return page->list()->model()->rowCount() > 0; }, 5000))
                    return nullptr;
                return root;
            },
            400);
        QVERIFY(bo().settle());
    }
};

QTEST_MAIN(TstInvoicesPage)
#include "tst_invoices_page.moc"
