// Where the charts place their points, lines, read-out and arcs.

#include "ui/kit/charts/chart_geometry.h"

#include <QPainterPath>
#include <QTest>

#include <cmath>

namespace {

// Checks the pure layout arithmetic behind the charts with hand-computed numbers and no widget or
// window. The slots build a TrendGeometry from a size, a list of points and sometimes a draw-in
// progress, then read positions back from it; the donut and bar checks call static functions
// instead. Tests with a matching _data function run once per row of its table. No state passes
// between slots, so they can run in any order.
QList<ChartPoint> series(const QList<double>& values)
{
    QList<ChartPoint> out;
    for (int i = 0; i < values.size(); ++i)
        out.append(ChartPoint{QStringLiteral("p%1").arg(i), values.at(i), std::nullopt});
    return out;
}

// Looks at the path's elements one by one, which include the control points of curves, so a NaN or
// infinity hidden in a curve is caught too. An empty path passes.
bool finitePath(const QPainterPath& path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!std::isfinite(e.x) || !std::isfinite(e.y))
            return false;
    }
    return true;
}

} // namespace

class ChartGeometryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onePointIsCentred()
    {
        const TrendGeometry g(QSizeF(400, 220), series({42}));
        // The plot keeps an 8 px margin at either side: 8 + 384 / 2 = 200. With one point there is
        // no spacing to derive, so the middle is used.
        QCOMPARE(g.x(0), 8 + (400 - 16) / 2.0);
        QVERIFY(!g.hasArea());
        QVERIFY(g.showDots());
        // Positions inside, on and far past the margins must all give the single point, as there
        // is no step width to divide by.
        for (double px : {0.0, 8.0, 200.0, 399.0, 1000.0})
            QCOMPARE(g.indexAt(px), 0);
        // The card is 150 px wide, so 75 is half of it; at 200 the card fits without being pushed
        // inwards.
        QCOMPARE(g.cardLeft(0), g.x(0) - 75);
        // A single point draws no line: only its start.
        QCOMPARE(g.line().elementCount(), 1);
    }

    void zeroLineIsAThirdUp()
    {
        const TrendGeometry g(QSizeF(300, 220), series({-50, 20, 100}));
        QCOMPARE(g.lo(), -50.0);
        QCOMPARE(g.hi(), 100.0);
        const QRectF plot = g.plot();
        QVERIFY(g.zeroY());
        // The range runs from -50 to 100, so zero is 50 / 150 of the height above the bottom.
        QCOMPARE(plot.bottom() - *g.zeroY(), plot.height() / 3);
        QCOMPARE(g.y(100), plot.top());
        QCOMPARE(g.y(-50), plot.bottom());
    }

    void allZeroLiesOnTheBottom()
    {
        const TrendGeometry g(QSizeF(300, 220), series({0, 0, 0}));
        QCOMPARE(g.lo(), 0.0);
        // A range from 0 to 0 would divide by zero when placing a point, so the top is lifted to 1
        // and the zeros land on the bottom edge.
        QCOMPARE(g.hi(), 1.0);
        // zeroY() is an optional; it stays empty here because the bottom of the plot already is
        // zero.
        QVERIFY(!g.zeroY());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(g.point(i).y(), g.plot().bottom());
    }

    void drawInRisesFromTheBottom()
    {
        const QList<ChartPoint> pts = series({10, 40});
        const TrendGeometry start(QSizeF(300, 220), pts, 0.0);
        const TrendGeometry half(QSizeF(300, 220), pts, 0.5);
        const TrendGeometry full(QSizeF(300, 220), pts, 1.0);
        QCOMPARE(start.y(40), start.plot().bottom());
        // At progress 0.5 the value 40 stands where 20 would at the end, and 20 / 40 is half the
        // height.
        QCOMPARE(half.y(40), full.plot().bottom() - full.plot().height() / 2);
        QCOMPARE(full.y(40), full.plot().top());
    }

    void dots_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("dots");
        QTest::newRow("1") << 1 << true;
        // The limit lies between these two rows: 31 points still get dots, 32 do not.
        QTest::newRow("31") << 31 << true;
        QTest::newRow("32") << 32 << false;
        QTest::newRow("200") << 200 << false;
    }
    void dots()
    {
        QFETCH(int, count);
        QFETCH(bool, dots);
        // The round brackets matter: they make a list of count copies of 3.0, where braces would
        // be read as the list's elements.
        QList<double> values(count, 3.0);
        QCOMPARE(TrendGeometry(QSizeF(600, 220), series(values)).showDots(), dots);
    }

    void secondSeriesCountsMissingAsZero()
    {
        QList<ChartPoint> pts = series({10, 20, 30});
        // One second value is enough to switch on the second series. It also takes part in the
        // range, so the top becomes 60 and not 30.
        pts[1].value2 = 60;
        const TrendGeometry g(QSizeF(300, 220), pts);
        QVERIFY(g.hasSecond());
        QCOMPARE(g.hi(), 60.0);
        QCOMPARE(g.point(0, true).y(), g.y(0));
        QCOMPARE(g.point(2, true).y(), g.y(0));
        QCOMPARE(g.point(1, true).y(), g.plot().top());
        QVERIFY(!TrendGeometry(QSizeF(300, 220), series({1, 2})).hasSecond());
    }

    void pointerPicksTheNearest_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("index");
        // 5 points on 416 px: plot 400 wide, a point every 100 px from x = 8.
        QTest::newRow("left margin") << 2.0 << 0;
        QTest::newRow("first") << 8.0 << 0;
        QTest::newRow("just before half") << 57.9 << 0;
        // (58 - 8) / 100 is exactly 0.5 and rounds up to point 1, while 57.9 gives 0.499 and stays
        // at 0.
        QTest::newRow("half goes up") << 58.0 << 1;
        QTest::newRow("middle") << 208.0 << 2;
        QTest::newRow("last") << 408.0 << 4;
        QTest::newRow("right margin") << 415.0 << 4;
        QTest::newRow("far beyond") << 5000.0 << 4;
        QTest::newRow("far before") << -5000.0 << 0;
    }
    void pointerPicksTheNearest()
    {
        QFETCH(double, x);
        QFETCH(int, index);
        const TrendGeometry g(QSizeF(416, 220), series({1, 2, 3, 4, 5}));
        QCOMPARE(g.indexAt(x), index);
        // Without points there is nothing to pick, and -1 says so; callers must not use the result
        // as an index unchecked.
        QCOMPARE(TrendGeometry(QSizeF(416, 220), {}).indexAt(x), -1);
    }

    void readoutStaysInside_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("left");
        QTest::newRow("middle") << 416.0 << 2 << 208.0 - 75;
        QTest::newRow("first point") << 416.0 << 0 << 0.0;
        // Point 4 is at 408, so a centred card would start at 333 and end at 483. It is held at
        // 416 - 150 = 266.
        QTest::newRow("near the right edge") << 416.0 << 4 << 416.0 - 150;
        // Here the right limit is 120 - 150 = -30, below the left limit of 0. The left one wins,
        // so the card overhangs on the right.
        QTest::newRow("narrower than the card") << 120.0 << 4 << 0.0;
    }
    void readoutStaysInside()
    {
        QFETCH(double, width);
        QFETCH(int, index);
        QFETCH(double, left);
        QCOMPARE(TrendGeometry(QSizeF(width, 220), series({1, 2, 3, 4, 5})).cardLeft(index), left);
    }

    // A chart of 16 pixels or less has no plot width: nothing may divide by it.
    void tinyChartsStayFinite_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("count");
        for (double w : {0.0, 8.0, 15.0, 16.0})
            for (int n : {1, 2, 7})
                QTest::newRow(qPrintable(QStringLiteral("w%1 n%2").arg(w).arg(n))) << w << n;
    }
    void tinyChartsStayFinite()
    {
        QFETCH(double, width);
        QFETCH(int, count);
        QList<double> values;
        // Gives -5, 5, 15 and so on, so with two or more points the range crosses zero and the
        // zero line is involved as well.
        for (int i = 0; i < count; ++i)
            values.append(i * 10 - 5);
        const TrendGeometry g(QSizeF(width, 30), series(values));
        QVERIFY(g.plot().width() >= 0);
        QVERIFY(g.plot().height() >= 0);
        // With no plot width all points share one x, and the pick must settle on the first, even
        // for positions outside the chart.
        for (double px : {-3.0, 0.0, 8.0, width, width + 40})
            QCOMPARE(g.indexAt(px), 0);
        for (int i = 0; i < count; ++i) {
            QVERIFY(std::isfinite(g.x(i)));
            QVERIFY(std::isfinite(g.point(i).y()));
        }
        QVERIFY(finitePath(g.line()));
        QVERIFY(finitePath(g.area()));
        QVERIFY(std::isfinite(g.cardLeft(count - 1)));
    }

    void donutSplitsByMagnitude()
    {
        // Shares come from absolute values: 30 + 10 = 40, so the slices take 30 / 40 and 10 / 40
        // of 360 degrees.
        const QList<double> sweeps = DonutGeometry::sweeps({30, -10});
        QCOMPARE(sweeps.at(0), 270.0);
        QCOMPARE(sweeps.at(1), 90.0);
        const QList<DonutArc> arcs = DonutGeometry::arcs({30, -10});
        QCOMPARE(arcs.size(), 2);
        // The gap is kept in radians but arcs are in degrees. It is cut from the end of a span
        // only, so the second arc still starts at 270.
        const double gap = DonutGeometry::kGapRadians * 180.0 / M_PI;
        QCOMPARE(arcs.at(0).start, 0.0);
        QCOMPARE(arcs.at(0).span, 270.0 - gap);
        QCOMPARE(arcs.at(1).start, 270.0);
        QCOMPARE(arcs.at(1).span, 90.0 - gap);
    }

    void donutSkipsEmptySlices()
    {
        QVERIFY(DonutGeometry::arcs({0, 0}).isEmpty());
        QVERIFY(DonutGeometry::arcs({}).isEmpty());
        const QList<DonutArc> arcs = DonutGeometry::arcs({5, 0, 5});
        QCOMPARE(arcs.size(), 2);
        // The slice field keeps the index in the input list, not in the arcs. The empty slice 1 is
        // dropped, so the second arc must still point to 2 to find its colour and label.
        QCOMPARE(arcs.at(1).slice, 2);
        QCOMPARE(arcs.at(1).start, 180.0);
        // Half-way through the draw-in every slice has half its sweep.
        QCOMPARE(DonutGeometry::sweeps({5, 5}, 0.5).at(0), 90.0);
        QCOMPARE(DonutGeometry::thickness(170), 0.14 * 170);
        // A ring of 100 is 14 thick. The rectangle follows the middle of the stroke, so it is
        // inset by 7 and the outer edge just touches the box.
        QCOMPARE(DonutGeometry::ringRect(100), QRectF(7, 7, 86, 86));
    }

    void barFractions_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("fractions");
        QTest::newRow("ranked") << QList<double>{200, 100, 50} << QList<double>{1, 0.5, 0.25};
        // Fractions are relative to the largest value, and a negative one is held at 0 so a bar
        // cannot get a negative length.
        QTest::newRow("negative is empty") << QList<double>{10, -5} << QList<double>{1, 0};
        QTest::newRow("all zero") << QList<double>{0, 0} << QList<double>{0, 0};
        // The largest value is -1 here; dividing by it would turn -3 into a fraction of 3, so a
        // maximum below zero must give empty bars.
        QTest::newRow("all negative") << QList<double>{-3, -1} << QList<double>{0, 0};
    }
    void barFractions()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, fractions);
        QCOMPARE(BarGeometry::fractions(values), fractions);
    }

    void barColoursTurnTowardLime()
    {
        const QColor base(0x12, 0x4E, 0x4A);
        const QColor lime(0xD4, 0xF4, 0x79);
        QCOMPARE(BarGeometry::colorAt(base, lime, 0, 4).rgba(), base.rgba());
        QCOMPARE(BarGeometry::colorAt(base, lime, 0, 1).rgba(), base.rgba());
        // The mix is index / count, 2 / 4 here, so red is (18 + 212) / 2 = 115. Dividing by count
        // - 1 would give two thirds and fail.
        const QColor half = BarGeometry::colorAt(base, lime, 2, 4);
        QCOMPARE(half.red(), qRound((0x12 + 0xD4) / 2.0));
        QCOMPARE(BarGeometry::durationMs(0), 700);
        // Later bars run longer: 700 + 3 * 90 = 970 ms.
        QCOMPARE(BarGeometry::durationMs(3), 970);
    }
};

// No QGuiApplication is created; colours and painter paths work without one, but a widget or
// pixmap added here would not.
QTEST_GUILESS_MAIN(ChartGeometryTest)
#include "tst_chart_geometry.moc"
