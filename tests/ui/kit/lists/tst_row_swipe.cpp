// Swiping a painted row aside with the mouse, on a list of customers from the test back office:
// which drags report the row (the allowed side only, past the threshold, in both reading
// directions), what lies behind the moved row, the row back in place after any drag, and taps,
// long presses and drags down left as they were.
#include "core/storage/app_storage.h"
#include "tests/support/client_fixture.h"
#include "tests/support/ui/page_test.h"
#include "tests/ui/kit/lists/test_tiles.h"
#include "ui/kit/buttons/activation.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/lists/paged_items_view.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/lists/row_swipe.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/color_mix.h"

#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(RowSwipe::Directions)

namespace {

// What a list reported, in order.
struct Reports {
    struct Swipe {
        Json row;
        int index = -1;
        RowSwipe::Direction direction = RowSwipe::None;
    };
    QList<Swipe> swiped;
    QList<int> tapped;
    QList<int> held;

    explicit Reports(PagedListView* view)
    {
        QObject::connect(view, &PagedListView::rowSwiped, view,
                         [this](const Json& row, int index, RowSwipe::Direction d) {
                             swiped.append({row, index, d});
                         });
        QObject::connect(view, &PagedListView::rowActivated, view,
                         [this](const Json&, int index, int) { tapped.append(index); });
        QObject::connect(view, &PagedListView::rowLongPressed, view,
                         [this](const Json&, int index) { held.append(index); });
    }
};

int distance(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

} // namespace

class TstRowSwipe : public QObject {
    Q_OBJECT

    ClientFixture client_;
    BackofficeFixture& bo_ = client_.bo();
    std::unique_ptr<TestCustomers> list_;
    std::unique_ptr<PagedListView> view_;

    PagedItemsView* items() const { return view_->itemsView(); }
    QWidget* viewport() const { return items()->viewport(); }
    QRect rowRect(int row) const { return items()->visualRect(view_->model()->index(row)); }

    bool open(RowSwipe::Directions directions, Qt::LayoutDirection direction = Qt::LeftToRight)
    {
        list_ = std::make_unique<TestCustomers>();
        list_->init();
        if (!QTest::qWaitFor([this] { return !list_->loading.get(); }, 3000) || list_->items.isEmpty())
            return false;
        view_ = std::make_unique<PagedListView>(*list_, new NameTile, new EmptyView(QStringLiteral("None"), {}), 74);
        view_->setLayoutDirection(direction);
        view_->setSwipeDirections(directions);
        view_->setLongPressEnabled(true);
        view_->resize(600, 500);
        view_->show();
        return QTest::qWaitForWindowExposed(view_.get());
    }
    // A press on row 0 at `from`'s share of its width, moved by `by` in steps, then released
    // unless `release` is false.
    void drag(qreal from, QPoint by, bool release = true)
    {
        const QRect r = rowRect(0);
        const QPoint start(r.left() + int(r.width() * from), r.center().y());
        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, start);
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(viewport(), start + by * i / 8);
        if (release)
            QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, start + by);
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init()
    {
        client_.setUp();
        AppStorage::setToken(bo_.tokenFor());
    }

    void cleanup()
    {
        view_.reset();
        list_.reset();
        QVERIFY(bo_.settle());
        client_.tearDown();
    }

    void whichDragsReportTheRow_data()
    {
        QTest::addColumn<RowSwipe::Directions>("allowed");
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<int>("reported");
        const RowSwipe::Directions toStart(RowSwipe::ToStart);
        const RowSwipe::Directions both(RowSwipe::ToStart | RowSwipe::ToEnd);
        QTest::newRow("to the start, past the threshold")
            << toStart << false << QPoint(-200, 0) << int(RowSwipe::ToStart);
        QTest::newRow("to the start, short of it") << toStart << false << QPoint(-120, 4) << 0;
        QTest::newRow("to the end, not allowed") << toStart << false << QPoint(200, 0) << 0;
        QTest::newRow("right to left: to the start is rightwards")
            << toStart << true << QPoint(200, 0) << int(RowSwipe::ToStart);
        QTest::newRow("right to left: leftwards is to the end") << toStart << true << QPoint(-200, 0) << 0;
        QTest::newRow("both allowed, to the end") << both << false << QPoint(220, 10) << int(RowSwipe::ToEnd);
        QTest::newRow("down first") << both << false << QPoint(-40, 200) << 0;
        QTest::newRow("nothing allowed") << RowSwipe::Directions() << false << QPoint(-200, 0) << 0;
    }
    void whichDragsReportTheRow()
    {
        QFETCH(RowSwipe::Directions, allowed);
        QFETCH(bool, rtl);
        QFETCH(QPoint, by);
        QFETCH(int, reported);
        QVERIFY(open(allowed, rtl ? Qt::RightToLeft : Qt::LeftToRight));
        Reports reports(view_.get());
        const Json first = view_->model()->row(0);
        drag(by.x() < 0 ? 0.8 : 0.2, by);
        QCOMPARE(reports.swiped.size(), reported ? 1 : 0);
        if (reported) {
            QVERIFY(reports.swiped.first().row == first);
            QCOMPARE(reports.swiped.first().index, 0);
            QCOMPARE(int(reports.swiped.first().direction), reported);
        }
        // A drag across is never a tap while rows may be swiped, and the row is back in place at
        // once with motion off.
        QCOMPARE(reports.tapped.size(), allowed == RowSwipe::Directions() ? 1 : 0);
        QCOMPARE(items()->swipe()->row(), -1);
        QCOMPARE(items()->swipe()->offset(), 0.0);
        QCOMPARE(view_->model()->rowCount(), int(list_->items.size()));
    }

    // While the row is held aside, the danger colour at 12 % lies where it was, with the bin in
    // the band it uncovered; the row follows the pointer only towards an allowed side.
    void whatLiesBehindTheRow()
    {
        QVERIFY(open(RowSwipe::ToStart));
        const QRect r = rowRect(0);
        const QImage before = viewport()->grab().toImage();
        const QColor page = before.pixelColor(r.center().x(), r.bottom() + PagedListGeometry::kRowGap / 2);
        drag(0.9, QPoint(-220, 0), false);
        QCOMPARE(items()->swipe()->row(), 0);
        QVERIFY(items()->swipe()->offset() <= -200);
        QVERIFY(items()->swipe()->isPastThreshold());
        const QImage during = viewport()->grab().toImage();
        const QColor tinted = mixColor(page, AppColors::danger.color(), 0.12);
        const QPoint bare(r.right() - 120, r.top() + 6);
        QVERIFY2(distance(during.pixelColor(bare), tinted) <= 6,
                 qPrintable(during.pixelColor(bare).name() + QStringLiteral(" for ") + tinted.name()));
        // The bin, in the danger colour, somewhere in the band at the end.
        bool bin = false;
        for (int x = r.right() - RowSwipe::kIconBand; x <= r.right() && !bin; ++x) {
            for (int y = r.top(); y <= r.bottom() && !bin; ++y)
                bin = distance(during.pixelColor(x, y), AppColors::danger.color()) <= 40;
        }
        QVERIFY(bin);
        // Back towards the end side past where it started: the row stops at its place.
        const QPoint start(r.left() + int(r.width() * 0.9), r.center().y());
        QTest::mouseMove(viewport(), start + QPoint(150, 0));
        QCOMPARE(items()->swipe()->offset(), 0.0);
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(150, 0));
        QCOMPARE(items()->swipe()->row(), -1);
    }

    // With motion on the row slides back after it was reported, and is in place at the end.
    void theRowSlidesBack()
    {
        Motion::setReduceMotionProvider([] { return false; });
        const auto off = qScopeGuard([] { Motion::setReduceMotionProvider([] { return true; }); });
        QVERIFY(Motion::on());
        QVERIFY(open(RowSwipe::ToStart));
        Reports reports(view_.get());
        drag(0.9, QPoint(-240, 0));
        QCOMPARE(reports.swiped.size(), 1);
        QCOMPARE(items()->swipe()->row(), 0);
        QVERIFY(items()->swipe()->offset() < 0);
        QTRY_COMPARE_WITH_TIMEOUT(items()->swipe()->row(), -1, 2000);
        QCOMPARE(items()->swipe()->offset(), 0.0);
    }

    // A swipe takes nothing away from the other ways of using a row.
    void tapsAndLongPressesStay()
    {
        QVERIFY(open(RowSwipe::ToStart));
        Reports reports(view_.get());
        const QPoint at = rowRect(1).center();
        QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(reports.tapped, QList<int>{1});
        // A few pixels of jitter under the slop keep a tap a tap.
        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(viewport(), at + QPoint(-RowSwipe::kDragSlop + 2, 1));
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(-RowSwipe::kDragSlop + 2, 1));
        QCOMPARE(reports.tapped.size(), 2);
        // Held, it is a long press; a drag after it is no swipe.
        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE_WITH_TIMEOUT(reports.held.size(), 1, Activation::kLongPressMs * 4);
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(viewport(), at + QPoint(-30 * i, 0));
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(-240, 0));
        QCOMPARE(reports.swiped.size(), 0);
        QCOMPARE(reports.tapped.size(), 2);
    }

    void theThreshold()
    {
        QCOMPARE(RowSwipe::thresholdFor(200), 80.0);
        QCOMPARE(RowSwipe::thresholdFor(400), 160.0);
        QCOMPARE(RowSwipe::thresholdFor(1400), qreal(RowSwipe::kMaxThreshold));
    }
};

QTEST_MAIN(TstRowSwipe)
#include "tst_row_swipe.moc"
