// PagedListView over the demo shop's customers: placeholders, rows, the error and empty
// views, load-more near the end, reloads that keep the rows and the refresh action.
#include "core/api/api_client.h"
#include "core/storage/app_storage.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/temp_store.h"
#include "tests/ui/kit/lists/test_tiles.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/kit/fields/search_field.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/lists/paged_search.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <memory>

// Drives a real view and controller against a local back office and checks what is on screen after
// each answer. A test first scripts the next answer, then calls build(), which shows the view and
// starts the load, and then waits for the state it wants. Requests are judged by the growth of the
// back office's log, so a test takes the count before the step it checks. init() and cleanup() run
// around every test and give each one a fresh store, back office, list and view.
class TstPagedListView : public QObject {
    Q_OBJECT

private:
    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;
    std::unique_ptr<TestCustomers> list_;
    // Built over *list_, so it has to go before the list does; cleanup() keeps that order.
    std::unique_ptr<PagedListView> view_;
    // Made anew by build() and handed to the view, like header_; use both only while view_ is
    // alive.
    NameTile* tile_ = nullptr;
    QLabel* header_ = nullptr;

    qsizetype requests() { return bo_.log().count(QStringLiteral("customers_list")); }

    // The window is exposed before init() starts the load, so the placeholders can be seen. A
    // delay or a scripted answer meant for the first page must be set before this call.
    void build(bool start = true)
    {
        list_ = std::make_unique<TestCustomers>();
        tile_ = new NameTile;
        view_ = std::make_unique<PagedListView>(
            *list_, tile_, new EmptyView(QStringLiteral("No customers"), TvIcon::regular(0xE4D6)), 74);
        header_ = new QLabel(QStringLiteral("Header"));
        header_->setFixedHeight(40);
        view_->setHeader(header_);
        view_->resize(400, 400);
        view_->show();
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
        if (start)
            list_->init();
    }

    // The list state alone does not prove that there are rows, since an empty answer ends in it
    // too; hence the second wait.
    void waitForRows()
    {
        QTRY_COMPARE_WITH_TIMEOUT(view_->shown(), PagedListView::Shown::list, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(view_->model()->rowCount() > 0, 3000);
    }

    QScrollBar* bar() { return view_->itemsView()->verticalScrollBar(); }

private Q_SLOTS:
    void init()
    {
        // The store comes before setToken() and the reset before baseUrl() and tokenFor(), so that
        // the address and token in use belong to this test's back office.
        store_ = std::make_unique<TempStore>();
        bo_.reset();
        ApiClient::I().setApiBase(bo_.baseUrl().toString());
        ApiClient::I().setTimeouts({2000, 2000, 2000, 2000});
        AppStorage::setToken(bo_.tokenFor());
    }

    void cleanup()
    {
        // The view goes first because it was built over the list. list_ is still null when a test
        // stopped before build(), so close() is guarded.
        view_.reset();
        if (list_)
            list_->close();
        list_.reset();
        store_.reset();
    }

    void placeholdersUnderTheHeaderThenRows()
    {
        // Holds the first answer back long enough for the checks on the placeholders to run before
        // rows replace them.
        bo_.server().delay(QStringLiteral("customers_list"), 300, 1);
        build();
        QCOMPARE(view_->shown(), PagedListView::Shown::skeleton);
        QCOMPARE(view_->skeleton()->count(), 6);
        QCOMPARE(view_->skeleton()->cardHeight(), 74);
        QVERIFY(view_->skeleton()->isVisible());
        QVERIFY(header_->isVisible());
        QVERIFY(header_->mapTo(view_.get(), QPoint(0, 0)).y()
                < view_->skeleton()->mapTo(view_.get(), QPoint(0, 0)).y());

        waitForRows();
        QCOMPARE(view_->model()->rowCount(), 10);
        QVERIFY(!view_->skeleton()->isVisible());
        // Once rows show, the header is a child of the viewport and so part of what scrolls.
        QCOMPARE(header_->parentWidget(), view_->itemsView()->viewport());
        QVERIFY(header_->isVisible());
        // The first row sits under the header; only the rows on screen were prepared.
        const QRect first = view_->itemsView()->visualRect(view_->model()->index(0));
        QCOMPARE(first.top(), 40);
        QCOMPARE(first.height(), 74);
        QTRY_VERIFY(tile_->prepared > 0);
        // The window is 400 high and the header takes 40. With 84 px from row to row, the fifth
        // tile starts at 376 and the sixth at 460, out of sight, so at most five of the ten rows
        // are prepared.
        QVERIFY2(tile_->prepared <= 5, qPrintable(QString::number(tile_->prepared)));
    }

    void asksForTheNextPageWithin400PxOfTheEndOnce()
    {
        build();
        waitForRows();
        // More than two pages, so that there is still something to load after the second one.
        QVERIFY(list_->pages() > 2);
        QVERIFY(view_->itemsView()->hasSpinner());
        const qsizetype before = requests();
        // Without this much room the position 400 px before the end would lie above the top and
        // the limit could not be tested.
        QVERIFY(bar()->maximum() > 400);

        bar()->setValue(bar()->maximum() - 400); // exactly 400 px away: not yet
        QVERIFY(bo_.settle());
        QCOMPARE(requests(), before);

        // Set before the scroll that triggers the request, so that loadingMore stays true during
        // the scrolling that follows.
        bo_.server().delay(QStringLiteral("customers_list"), 300, 1);
        bar()->setValue(bar()->maximum() - 399);
        QTRY_COMPARE_WITH_TIMEOUT(requests(), before + 1, 2000);
        QVERIFY(list_->loadingMore.get());
        // Scrolling on while that page loads asks nothing more.
        bar()->setValue(bar()->maximum() - 100);
        bar()->setValue(bar()->maximum());
        // A pause, not a wait: shorter than that page's delay, so that it is still loading, and
        // long enough for a request the scroll sent to reach the back office.
        QTest::qWait(100);
        QCOMPARE(requests(), before + 1);
        QCOMPARE(QString::fromLatin1(bo_.log().last(QStringLiteral("customers_list")).rawQuery),
                 QStringLiteral("page=2&limit=10"));
        QTRY_COMPARE_WITH_TIMEOUT(view_->model()->rowCount(), 20, 3000);
        // Index 10 is the first row of the second page: new rows are appended in the controller's
        // order.
        QVERIFY(view_->model()->row(10) == list_->items.at(10));
    }

    void theSpinnerRowGoesAfterTheLastPage()
    {
        build();
        waitForRows();
        QVERIFY(list_->pages() > 1);
        QVERIFY(view_->itemsView()->hasSpinner());
        QVERIFY(!view_->itemsView()->layoutGeometry().spinnerRow().isEmpty());
        // One page per round. Scrolling during a load asks for nothing, so each round waits for
        // loadingMore to end before it scrolls to the new, lower end.
        while (list_->page() < list_->pages()) {
            const int page = list_->page();
            bar()->setValue(bar()->maximum());
            QTRY_COMPARE_WITH_TIMEOUT(list_->page(), page + 1, 3000);
            QTRY_VERIFY(!list_->loadingMore.get());
        }
        QVERIFY(!view_->itemsView()->hasSpinner());
        QVERIFY(view_->itemsView()->layoutGeometry().spinnerRow().isEmpty());
        QCOMPARE(view_->model()->rowCount(), int(list_->items.size()));
        QCOMPARE(view_->model()->rowCount(), list_->total.get());
    }

    void aReloadKeepsTheRows()
    {
        build();
        waitForRows();
        bo_.server().delay(QStringLiteral("customers_list"), 300, 1);
        const qsizetype before = requests();
        list_->load();
        // The request is logged while its answer is still held back, so the checks below see the
        // view in the middle of the reload.
        QTRY_COMPARE_WITH_TIMEOUT(requests(), before + 1, 2000);
        QCOMPARE(view_->shown(), PagedListView::Shown::list);
        QCOMPARE(view_->model()->rowCount(), 10);
        // loading stays false during a reload; it stands for a load without rows to show.
        QVERIFY(!list_->loading.get());
        QTRY_COMPARE_WITH_TIMEOUT(bo_.server().pendingCount(), 0, 2000);
        QCOMPARE(view_->shown(), PagedListView::Shown::list);
    }

    void theErrorViewOnlyWithoutRows()
    {
        // The failure is scripted for one request only, so the retry gets the shop's real rows.
        bo_.server().answerJson(QStringLiteral("customers_list"), 500, Json{{"message", "server_down"}}, 1);
        build();
        QTRY_COMPARE_WITH_TIMEOUT(view_->shown(), PagedListView::Shown::error, 3000);
        QVERIFY(view_->errorView());
        QVERIFY(!header_->isVisible());
        AppButton* retry = view_->errorView()->actionButton();
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        waitForRows();
        QVERIFY(header_->isVisible());

        // A failed reload with rows on screen leaves them there.
        bo_.server().answerJson(QStringLiteral("customers_list"), 500, Json{{"message", "server_down"}}, 1);
        list_->load();
        // The view keeps its state here, so the controller's error is the only sign that the
        // reload has failed.
        QTRY_VERIFY_WITH_TIMEOUT(list_->error.get().has_value(), 3000);
        QCOMPARE(view_->shown(), PagedListView::Shown::list);
        QCOMPARE(view_->model()->rowCount(), 10);
    }

    void anEmptyPageShowsTheEmptyViewAndF5Reloads()
    {
        bo_.server().answerJson(
            QStringLiteral("customers_list"), 200,
            Json{{"data", Json::array()}, {"pagination", {{"page", 1}, {"pages", 1}, {"total", 0}}}}, 1);
        build();
        QTRY_VERIFY_WITH_TIMEOUT(!list_->loading.get(), 3000);
        // There is no separate state for an empty answer: the empty view is shown inside the list.
        QCOMPARE(view_->shown(), PagedListView::Shown::list);
        QWidget* empty = view_->emptyView();
        QTRY_VERIFY(empty->isVisible());
        QCOMPARE(empty->geometry().top(), 40); // right under the header
        // 12 is the end space, and the 1 is there because QRect::bottom() is the last pixel
        // inside: 400 - 12 - 1 = 387.
        QVERIFY(empty->geometry().bottom() >= view_->itemsView()->viewport()->height() - 12 - 1);

        const qsizetype before = requests();
        // The delay keeps the refresh running long enough for isRefreshing() to be seen as true.
        bo_.server().delay(QStringLiteral("customers_list"), 200, 1);
        view_->itemsView()->setFocus();
        QTest::keyClick(view_->itemsView(), Qt::Key_F5);
        QTRY_COMPARE_WITH_TIMEOUT(requests(), before + 1, 2000);
        QVERIFY(view_->itemsView()->isRefreshing());
        QTRY_VERIFY_WITH_TIMEOUT(!view_->itemsView()->isRefreshing(), 3000);
        QTRY_VERIFY(view_->model()->rowCount() > 0);
        QVERIFY(!empty->isVisible());
    }

    void aClickReportsItsRow()
    {
        build();
        waitForRows();
        QList<std::pair<Json, int>> got;
        connect(view_.get(), &PagedListView::rowActivated, this, [&got](const Json& row, int i) {
            got.append({row, i});
        });
        const QRect second = view_->itemsView()->visualRect(view_->model()->index(1));
        // visualRect() is in viewport coordinates, and the viewport is where an item view gets its
        // mouse events.
        QTest::mouseClick(view_->itemsView()->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.at(0).second, 1);
        QVERIFY(got.at(0).first == list_->items.at(1));
    }

    void theSearchBoxShowsClearOnceASearchIsInForce()
    {
        build();
        waitForRows();
        PagedSearch search(*list_, QStringLiteral("Search customers"));
        search.show();
        QVERIFY(QTest::qWaitForWindowExposed(&search));
        QCOMPARE(search.field()->editor()->placeholderText(), QStringLiteral("Search customers"));
        const qsizetype before = requests();
        QTest::keyClicks(search.field()->editor(), QStringLiteral("Ay"));
        // searchCtrl follows the keys at once, while search takes the text over later; two keys
        // therefore cost one request.
        QCOMPARE(list_->searchCtrl.get(), QStringLiteral("Ay"));
        QVERIFY(!search.field()->showsClear()); // not on the key press: once the search applies
        QTRY_COMPARE_WITH_TIMEOUT(list_->search.get(), QStringLiteral("Ay"), 2000);
        QVERIFY(search.field()->showsClear());
        QTRY_COMPARE_WITH_TIMEOUT(requests(), before + 1, 2000);
        QVERIFY(bo_.log().last(QStringLiteral("customers_list")).rawQuery.contains("search=Ay"));

        QTest::mouseClick(search.field()->clearButton(), Qt::LeftButton);
        // Clearing skips that wait: search is empty right after the click, and only the request is
        // waited for.
        QCOMPARE(list_->search.get(), QString());
        QCOMPARE(search.field()->editor()->text(), QString());
        QVERIFY(!search.field()->showsClear());
        QTRY_COMPARE_WITH_TIMEOUT(requests(), before + 2, 2000);
    }
};

QTEST_MAIN(TstPagedListView)
#include "tst_paged_list_view.moc"
