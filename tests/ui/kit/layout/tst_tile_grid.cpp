// The kit's tile grid: columns stepping up at width thresholds, equal cells with the gap between
// them, rows as tall as their tallest tile (or square), the columns mirrored in right to left,
// and a tile that grows after a change making its row and the grid taller.
#include "ui/kit/layout/tile_grid.h"

#include <QVBoxLayout>
#include <QtTest>

namespace {

// A tile that wants `height` pixels whatever its width.
QWidget* block(int height)
{
    auto* w = new QWidget;
    w->setMinimumHeight(height);
    return w;
}

const TileGrid::Shape kSteps{{{560, 2}, {900, 3}}, 1, 10, TileGrid::Rows::Tallest};

} // namespace

class TstTileGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void columnsByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("559") << 559 << 1;
        QTest::newRow("560") << 560 << 2;
        QTest::newRow("899") << 899 << 2;
        QTest::newRow("900") << 900 << 3;
        QTest::newRow("wide") << 1400 << 3;
        QTest::newRow("none") << 0 << 1;
    }
    void columnsByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(kSteps.columnsAt(width), columns);
        // The steps may come in any order.
        const TileGrid::Shape reversed{{{900, 3}, {560, 2}}, 1, 10, TileGrid::Rows::Tallest};
        QCOMPARE(reversed.columnsAt(width), columns);
    }

    // Five tiles in 2 columns at 700: cells of (700 − 10) / 2, rows as tall as their tallest tile.
    void rowsAsTallAsTheirTallestTile_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void rowsAsTallAsTheirTallestTile()
    {
        QFETCH(bool, rtl);
        TileGrid grid(kSteps);
        grid.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        for (int h : {40, 70, 30, 30, 55})
            grid.addTile(block(h));
        QCOMPARE(grid.heightForWidth(700), 70 + 10 + 30 + 10 + 55);
        grid.resize(700, grid.heightForWidth(700));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        const int cell = 345;
        const int first = rtl ? 355 : 0;
        const int second = rtl ? 0 : 355;
        QCOMPARE(grid.tile(0)->geometry(), QRect(first, 0, cell, 70));
        QCOMPARE(grid.tile(1)->geometry(), QRect(second, 0, cell, 70));
        QCOMPARE(grid.tile(2)->geometry(), QRect(first, 80, cell, 30));
        QCOMPARE(grid.tile(4)->geometry(), QRect(first, 120, cell, 55));
    }

    void squareCells()
    {
        TileGrid grid({{{500, 4}}, 3, 12, TileGrid::Rows::Square});
        for (int i = 0; i < 5; ++i)
            grid.addTile(block(10));
        // 4 across at 600: cells of 141 by 141, two rows.
        QCOMPARE(grid.heightForWidth(600), 141 * 2 + 12);
        grid.resize(600, grid.heightForWidth(600));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.tile(4)->geometry(), QRect(0, 153, 141, 141));
    }

    // A tile that asks for more room later (a longer text after a change of language) makes its
    // row taller, the tiles under it move down and the grid asks its layout for the height.
    void growingTileMovesTheRowsBelow()
    {
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        auto* grid = new TileGrid(kSteps);
        column->addWidget(grid);
        column->addStretch(1);
        QWidget* grows = block(40);
        grid->addTile(grows);
        grid->addTile(block(40));
        grid->addTile(block(40));
        host.resize(700, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTRY_COMPARE(grid->height(), 90);

        grows->setMinimumHeight(100);
        QTRY_COMPARE(grid->tile(2)->y(), 110);
        QTRY_COMPARE(grid->height(), 150);
        QCOMPARE(grid->tile(1)->height(), 100);

        // A tile deleted leaves no hole: the one after it takes its cell.
        delete grows;
        QTRY_COMPARE(grid->count(), 2);
        QTRY_COMPARE(grid->tile(0)->y(), 0);
        QTRY_COMPARE(grid->height(), 40);
    }
};

QTEST_MAIN(TstTileGrid)
#include "tst_tile_grid.moc"
