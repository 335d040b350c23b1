// The chart widgets: highlighting, the read-out card, draw-in, the donut's two layouts and
// the bars' growth.

#include "tests/support/ui/kit_c_fixture.h"

#include "ui/kit/charts/bar_list.h"
#include "ui/kit/charts/donut_chart.h"
#include "ui/kit/charts/trend_chart.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace {

// Drives the real chart widgets the way a user does and reads their state back through accessors.
// Most slots set the data, resize, show the widget and wait until it is exposed before sending
// pointer events or looking at the animation. Exact positions rest on the geometry classes: a
// chart 416 px wide with five points has them at x = 8, 108, 208, 308 and 408. Motion is off
// unless a slot holds a MotionOn guard, so elsewhere the final state is there at once.
QList<ChartPoint> points(const QList<double>& values)
{
    QList<ChartPoint> out;
    for (int i = 0; i < values.size(); ++i)
        out.append(ChartPoint{QStringLiteral("M%1").arg(i + 1), values.at(i), std::nullopt});
    return out;
}

// Runs the event loop once after the move, so the widget has handled it before the caller reads
// the highlight.
void hover(QWidget* w, QPoint at)
{
    QTest::mouseMove(w, at);
    QCoreApplication::processEvents();
}

} // namespace

class ChartsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kitc::setUp({}); }
    // Runs after a failed slot too, so the right-to-left test cannot leak its direction into the
    // next ones.
    void cleanup() { kitc::setRtl(false); }

    void pointerHighlightsAndLeavingClears()
    {
        TrendChart chart;
        chart.setPoints(points({5, 9, 3, 7, 4}));
        chart.resize(416, 220);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCOMPARE(chart.highlighted(), -1);
        QVERIFY(chart.readoutRect().isEmpty());

        hover(&chart, QPoint(210, 100));
        QCOMPARE(chart.highlighted(), 2);
        // The height depends on the font and is taken from the chart itself, so only the left, top
        // and width are pinned: the card is centred on the point at 208, not on the pointer at
        // 210.
        QCOMPARE(chart.readoutRect(), QRectF(208 - 75, 0, 150, chart.readoutRect().height()));
        hover(&chart, QPoint(3, 100));
        QCOMPARE(chart.highlighted(), 0);
        hover(&chart, QPoint(414, 100));
        QCOMPARE(chart.highlighted(), 4);
        // QRectF::right() is left plus width, without QRect's one pixel less, so a card touching
        // the edge gives exactly 416.
        QCOMPARE(chart.readoutRect().right(), 416.0);

        QEvent leave(QEvent::Leave);
        // sendEvent delivers at once and does not take ownership, which is why the event may live
        // on the stack.
        QApplication::sendEvent(&chart, &leave);
        QCOMPARE(chart.highlighted(), -1);
    }

    void readoutHasALinePerSeriesValue()
    {
        QList<ChartPoint> pts = points({10, 20, 30});
        // Only the middle point has a second value, so hovering first one point and then the other
        // compares a one-value card with a two-value card in the same chart.
        pts[1].value2 = 15;
        TrendChart chart;
        chart.setPoints(pts);
        chart.resize(416, 220);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        hover(&chart, QPoint(8, 100));
        const qreal one = chart.readoutRect().height();
        hover(&chart, QPoint(208, 100));
        const qreal two = chart.readoutRect().height();
        // The extra line's height varies with the font; 10 px is a lower bound that padding or
        // rounding alone should not reach.
        QVERIFY2(two > one + 10, qPrintable(QStringLiteral("%1 vs %2").arg(one).arg(two)));
    }

    void onePointHighlightsEverywhere()
    {
        TrendChart chart;
        chart.setPoints(points({12}));
        chart.resize(300, 220);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        for (int x : {1, 150, 299}) {
            hover(&chart, QPoint(x, 50));
            QCOMPARE(chart.highlighted(), 0);
        }
        // The single point sits at 8 + 284 / 2 = 150, and the card spans 75 to 225 wherever the
        // pointer is.
        QCOMPARE(chart.readoutRect().center().x(), 150.0);
    }

    // Narrow charts are laid out by a parent that may give them no room at all.
    void tinyChartsPaintAndHighlight_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::newRow("16 wide, 2 points") << 16 << 2;
        QTest::newRow("10 wide, 5 points") << 10 << 5;
        QTest::newRow("1 wide, 1 point") << 1 << 1;
    }
    void tinyChartsPaintAndHighlight()
    {
        QFETCH(int, width);
        QFETCH(int, count);
        QList<double> values;
        for (int i = 0; i < count; ++i)
            values.append(i + 1);
        TrendChart chart;
        chart.setPoints(points(values));
        // Lifts the widget's own minimum width, which could otherwise keep resize() from reaching
        // these sizes.
        chart.setMinimumWidth(0);
        chart.resize(width, 220);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        // Pressing must highlight as hovering does. For the 1 px chart, width / 2 is 0, which is
        // still inside the widget.
        QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(width / 2, 40));
        QCOMPARE(chart.highlighted(), 0);
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(width / 2, 40));
        // grab() forces a paint at this size, so the drawing code runs with no plot width and not
        // just the picking.
        QVERIFY(!chart.grab().isNull());
    }

    void newPointsClearTheHighlightAndDrawInAgain()
    {
        kitc::MotionOn motion;
        TrendChart chart;
        chart.setPoints(points({1, 2, 3}));
        chart.resize(416, 220);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        // The first draw-in has to end before the highlight is tested; otherwise the later check
        // for 1.0 could not tell a kept progress from a running one.
        QTRY_COMPARE_WITH_TIMEOUT(chart.progress(), 1.0, 3000);

        hover(&chart, QPoint(208, 50));
        QCOMPARE(chart.highlighted(), 1);
        // Equal points count as no change: the highlight stays and the animation does not start
        // over, so a refresh with the same data is not visible.
        chart.setPoints(points({1, 2, 3}));
        QCOMPARE(chart.highlighted(), 1);
        QCOMPARE(chart.progress(), 1.0);

        chart.setPoints(points({3, 2, 1}));
        QCOMPARE(chart.highlighted(), -1);
        // Read straight after setPoints, before the event loop can advance the animation, so the
        // value is still near its start.
        QVERIFY(chart.progress() < 0.5);
    }

    void motionOffDrawsAtOnce()
    {
        TrendChart chart;
        chart.setPoints(points({1, 2}));
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCOMPARE(chart.progress(), 1.0);
    }

    void staysLeftToRightInArabic()
    {
        kitc::setRtl(true);
        TrendChart chart;
        chart.setPoints(points({1, 5, 2}));
        chart.resize(416, 220);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCOMPARE(chart.layoutDirection(), Qt::LeftToRight);
        // x = 10 is next to the first point at 8. A mirrored chart would have the last point there
        // and give 2.
        hover(&chart, QPoint(10, 50));
        QCOMPARE(chart.highlighted(), 0);

        DonutChart donut;
        donut.setSlices({{QStringLiteral("a"), 1, AppColors::primary}});
        donut.resize(500, 200);
        // The donut is not shown in this test; its rectangles must be right from the size alone.
        QVERIFY(donut.ringRect().left() < donut.legendRect().left());
    }

    void donutLegendMovesUnderTheRingWhenNarrow()
    {
        DonutChart donut;
        donut.setSlices(
            {{QStringLiteral("Cash"), 30, AppColors::success}, {QStringLiteral("Card"), -10, AppColors::info}});
        // 380 is the narrowest width with the legend beside the ring; one pixel less puts it
        // below, 12 px under the ring, and centres the ring at 189.5.
        donut.resize(380, 300);
        QVERIFY(donut.legendRect().left() >= donut.ringRect().right() + 20);
        QCOMPARE(donut.ringRect().left(), 0.0);
        donut.resize(379, 400);
        QCOMPARE(donut.legendRect().top(), donut.ringRect().bottom() + 12);
        QCOMPARE(donut.ringRect().center().x(), 379 / 2.0);
        // Stacking needs more height, so a layout that asks heightForWidth() gets a larger answer
        // for the smaller width.
        QVERIFY(donut.heightForWidth(379) > donut.heightForWidth(380));
    }

    void donutWithoutValuesShowsTheTrackAlone()
    {
        DonutChart donut;
        donut.setRingSize(100);
        donut.setSlices({{QStringLiteral("A"), 0, AppColors::danger}, {QStringLiteral("B"), 0, AppColors::danger}});
        donut.resize(100, donut.heightForWidth(100));
        donut.show();
        QVERIFY(QTest::qWaitForWindowExposed(&donut));
        const QImage img = donut.grab().toImage();
        // The top of the ring is track-coloured, with no slice over it.
        const QColor top = img.pixelColor(50, int(DonutGeometry::thickness(100) / 2));
        QCOMPARE(top.rgb(), AppColors::surface.color().rgb());
    }

    void barsGrowAndMoveToNewShares()
    {
        kitc::MotionOn motion;
        BarList bars;
        bars.setItems({{QStringLiteral("A"), 100}, {QStringLiteral("B"), 50}});
        bars.resize(300, bars.sizeHint().height());
        // Before the first show the bars stay at 0, so the growth is not spent while nobody can
        // see it.
        QCOMPARE(bars.shownFraction(0), 0.0);
        bars.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bars));
        QTRY_COMPARE_WITH_TIMEOUT(bars.shownFraction(1), 0.5, 3000);
        // No waiting is needed for bar 0: durations rise with the index, so it is done by the time
        // bar 1 arrives.
        QCOMPARE(bars.shownFraction(0), 1.0);

        bars.setItems({{QStringLiteral("A"), 100}, {QStringLiteral("B"), 100}});
        // Long enough for some frames and far shorter than the run of at least 700 ms. Bar 1 must
        // be between 0.5 and 1.0 then, which shows it moves on from its old share and neither
        // restarts at 0 nor jumps.
        QTest::qWait(50);
        QVERIFY(bars.shownFraction(1) > 0.5);
        QVERIFY(bars.shownFraction(1) < 1.0);
        QTRY_COMPARE_WITH_TIMEOUT(bars.shownFraction(1), 1.0, 3000);
        QCOMPARE(bars.barColor(0).rgba(), AppColors::primary.color().rgba());
    }

    void barsWithoutItemsTakeNoSpace()
    {
        BarList bars;
        QCOMPARE(bars.sizeHint(), QSize(0, 0));
        // Neither value is positive, so there is no share to draw. With motion off the fractions
        // read below are final ones, not the start of a growth.
        bars.setItems({{QStringLiteral("A"), -1}, {QStringLiteral("B"), 0}});
        bars.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bars));
        QCOMPARE(bars.shownFraction(0), 0.0);
        QCOMPARE(bars.shownFraction(1), 0.0);
    }
};

// Creates a full QApplication, which widgets need before the first one is constructed.
QTEST_MAIN(ChartsTest)
#include "tst_charts.moc"
