// A PagedListView built over a controller that has already loaded (an account-scoped list
// opened a second time) shows what the state says at once: the rows, or the empty view for an
// empty answer, never the placeholder cards; with and without a header, as a list and a grid.
#include "core/api/api_client.h"
#include "core/storage/app_storage.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/temp_store.h"
#include "tests/ui/kit/lists/test_tiles.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"

#include <QLabel>
#include <QTest>

#include <memory>

// Loads a controller to the end first and only then builds a view over it, so the view gets no
// loading phase to react to and must read the state it finds. The table crosses grid, header and
// empty answer into eight cases. The checks after the window is exposed do not retry, because a
// view that corrects itself a moment later would already have shown the wrong thing.
class TstPagedListViewLoaded : public QObject {
    Q_OBJECT

    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;

private Q_SLOTS:
    void init()
    {
        store_ = std::make_unique<TempStore>();
        bo_.reset();
        // The address and the token are taken from the back office after its reset, and the store
        // exists before the token is set.
        ApiClient::I().setApiBase(bo_.baseUrl().toString());
        ApiClient::I().setTimeouts({2000, 2000, 2000, 2000});
        AppStorage::setToken(bo_.tokenFor());
    }

    void cleanup() { store_.reset(); }

    void showsTheStateAtOnce_data()
    {
        QTest::addColumn<bool>("header");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("empty");
        for (const bool grid : {false, true}) {
            for (const bool header : {false, true}) {
                for (const bool empty : {false, true}) {
                    const QString name = QStringLiteral("%1, %2, %3")
                                             .arg(grid ? QStringLiteral("grid") : QStringLiteral("list"),
                                                  header ? QStringLiteral("header") : QStringLiteral("no header"),
                                                  empty ? QStringLiteral("empty answer") : QStringLiteral("rows"));
                    // The values go in the order of the columns, header before grid, not in the
                    // order of the loops; all three are bool, so a swap would compile and pass
                    // unnoticed.
                    QTest::newRow(qPrintable(name)) << header << grid << empty;
                }
            }
        }
    }

    void showsTheStateAtOnce()
    {
        QFETCH(bool, header);
        QFETCH(bool, grid);
        QFETCH(bool, empty);
        // Scripted before init(), whose request is the one that has to receive it.
        if (empty)
            bo_.server().answerJson(
                QStringLiteral("customers_list"), 200,
                Json{{"data", Json::array()}, {"pagination", {{"page", 1}, {"pages", 1}, {"total", 0}}}}, 1);
        TestCustomers list;
        list.init();
        QTRY_VERIFY_WITH_TIMEOUT(!list.loading.get(), 3000);
        // Makes sure the answer has arrived as the case needs it before there is a view to judge.
        QCOMPARE(list.items.isEmpty(), empty);

        auto* emptyView = new EmptyView(QStringLiteral("No customers"), TvIcon::regular(0xE4D6));
        // Declared after the list, so it is destroyed before the list it was built over.
        PagedListView view(list, new NameTile, emptyView, 74);
        // The grid and the header are set on a view whose list has already loaded; neither may
        // bring the placeholders back.
        view.setGrid(grid);
        QLabel* top = nullptr;
        if (header) {
            top = new QLabel(QStringLiteral("Header"));
            top->setFixedHeight(40);
            view.setHeader(top);
        }
        view.resize(600, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QCOMPARE(view.shown(), PagedListView::Shown::list);
        QVERIFY(!view.skeleton()->isVisible());
        QVERIFY(view.itemsView()->isVisible());
        if (top)
            QVERIFY(top->isVisible());
        if (empty) {
            QVERIFY(emptyView->isVisible());
        } else {
            QVERIFY(!emptyView->isVisible());
            QVERIFY(view.model()->rowCount() > 0);
            const QRect first = view.itemsView()->visualRect(view.model()->index(0));
            // A row count above 0 says nothing about the layout; the first row must also lie
            // within the visible area.
            QVERIFY(view.itemsView()->viewport()->rect().intersects(first));
        }
        list.close();
    }
};

// QTEST_MAIN supplies main() with an application object; the moc file follows because the Q_OBJECT
// class is defined in a .cpp.
QTEST_MAIN(TstPagedListViewLoaded)
#include "tst_paged_list_view_loaded.moc"
