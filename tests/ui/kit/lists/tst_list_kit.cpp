// The list kit's pieces without a back office: money parsing and filling, the list layout,
// the filter pills and the figure tile.
#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/lists/paged_list_geometry.h"
#include "ui/kit/lists/pill_tabs.h"
#include "ui/kit/motion/animated_count.h"
#include "ui/kit/views/stat_tile.h"

#include <QTest>

// Feeds fixed inputs to single pieces of the list kit and compares the results with expected
// values: text to number and back, tile rectangles for a given width, clicks and sizes on shown
// widgets. A slot ending in _data fills a table, and Qt Test runs the slot of the same name once
// per row of it, so column names and types must match the QFETCH lines there. The geometry cases
// need no window, while the widget cases wait for theirs to be exposed before they measure or
// click.
class TstListKit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parseMoneyCases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("space and decimal comma") << "2 250,5" << 2250.5;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("point") << "12.5" << 12.5;
        // A comma alone is the decimal mark, as in the first row; next to a point the text is
        // refused whole and gives 0, not 1250.75.
        QTest::newRow("comma and point") << "1,250.75" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("negative") << "-3" << -3.0;
        // A general number parser may take "inf" as a value; an amount has to be finite, so it
        // ends at 0 like letters do.
        QTest::newRow("not finite") << "inf" << 0.0;
    }

    void parseMoneyCases()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // For doubles QCOMPARE allows a relative error, which shrinks to nothing at 0: a refused
        // text must give exactly 0.
        QCOMPARE(parseMoney(text), value);
    }

    void moneyInputCases_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        // Zero leaves the field blank, and the round trip still holds because parseMoney reads an
        // empty text as 0.
        QTest::newRow("zero") << 0.0 << "";
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("half") << 12.5 << "12.50";
        QTest::newRow("34.5") << 34.5 << "34.50";
        QTest::newRow("negative") << -3.0 << "-3";
    }

    void moneyInputCases()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(moneyInput(amount), text);
        // What the field shows reads back as the same amount.
        QCOMPARE(parseMoney(moneyInput(amount)), amount);
    }

    void moneyFormattersKeepTheCursor()
    {
        const TextEditValue prev{QStringLiteral("12"), 2, 2};
        // The cursor stands behind all four characters. The letter is dropped and the Arabic-Indic
        // five becomes a Latin 5, so the text is one shorter and the cursor moves from 4 to 3.
        const TextEditValue next{QStringLiteral("12a٥"), 4, 4};
        const TextEditValue out = applyFormatters(moneyFormatters(), prev, next);
        QCOMPARE(out.text, QStringLiteral("125"));
        QCOMPARE(out.selectionEnd, 3);
    }

    void listGeometry_data()
    {
        QTest::addColumn<bool>("grid");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QRect>("tile5");
        QTest::addColumn<int>("content");
        // List: header 40, tiles of 74 with 10 below, spinner row 62, 12 at the end.
        QTest::newRow("list") << false << 400 << 1 << QRect(0, 40 + 5 * 84, 400, 74) << 40 + 10 * 84 + 62 + 12;
        // Grid 560 wide: ceil(560 / 272) = 3 columns of (560 - 24) / 3 = 178.67, 0.78 ratio.
        QTest::newRow("grid") << true << 560 << 3 << QRect(qRound(2 * (536.0 / 3 + 12)), 40 + 241, 178, 229)
                              << 40 + 4 * 241 - 12 + 62 + 12;
        // ceil(200 / 272) = 1 column over the full width, 200 / 0.78 = 256 high, so lines are 268
        // apart; the - 12 takes off the gap after the last one.
        QTest::newRow("narrow grid") << true << 200 << 1 << QRect(0, 40 + 5 * 268, 200, 256)
                                     << 40 + 10 * 268 - 12 + 62 + 12;
    }

    // Cells of a fixed height, at most 210 wide and 10 apart: ceil(700 / 220) = 4 columns of
    // (700 - 30) / 4 = 167.5, lines 268 + 10 apart.
    void fixedGridCells()
    {
        PagedListGeometry g;
        g.width = 700;
        g.viewportHeight = 600;
        g.headerHeight = 40;
        g.rows = 10;
        g.grid = true;
        g.maxCrossAxisExtent = 210;
        g.cellHeight = 268;
        g.cellGap = 10;
        QCOMPARE(g.columns(), 4);
        // Row 5 is the second cell of the second line: x = 167.5 + 10 = 177.5, rounded to 178, and
        // y = 40 + 278 = 318. The width loses its half pixel.
        QCOMPARE(g.tile(5), QRect(178, 40 + 278, 167, 268));
        // Ten rows in four columns make three lines, with no gap after the last; without a spinner
        // its 62 px are not added.
        QCOMPARE(g.contentHeight(), 40 + 3 * 278 - 10 + 12);
        QCOMPARE(g.rowAt(QPoint(170, 40 + 10)), -1); // in the gap
        QCOMPARE(g.rowAt(g.tile(9).center()), 9);
    }

    void listGeometry()
    {
        QFETCH(bool, grid);
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(QRect, tile5);
        QFETCH(int, content);
        PagedListGeometry g;
        g.width = width;
        g.viewportHeight = 600;
        g.headerHeight = 40;
        g.rows = 10;
        g.tileHeight = 74;
        g.grid = grid;
        g.spinner = true;
        QCOMPARE(g.columns(), columns);
        QCOMPARE(g.tile(5), tile5);
        QCOMPARE(g.contentHeight(), content);
        QCOMPARE(g.rowAt(tile5.center()), 5);
        // The range is half-open: to is one past the last row. QRect::bottom() is the last pixel
        // inside, hence the + 1. In the list the span 460 to 534 meets row 5 alone; in the
        // three-column grid it meets one line, rows 3 to 5.
        const auto [from, to] = g.rowsIn(tile5.top(), tile5.bottom() + 1);
        QVERIFY(from <= 5 && 5 < to);
        QVERIFY(to - from <= columns);
    }

    void anEmptyListFillsTheRestOfTheHeight()
    {
        PagedListGeometry g;
        g.width = 400;
        g.viewportHeight = 600;
        g.headerHeight = 40;
        g.emptyMinHeight = 200;
        // The header and the end space leave 548 px, so the content comes to exactly the
        // viewport's 600 and there is nothing to scroll.
        QCOMPARE(g.empty(), QRect(0, 40, 400, 600 - 40 - 12));
        QCOMPARE(g.contentHeight(), 600);
        g.viewportHeight = 100; // short: the empty view keeps its own height and the list scrolls
        // 100 - 40 - 12 leaves only 48, so emptyMinHeight decides.
        QCOMPARE(g.empty().height(), 200);
        QCOMPARE(g.rowsIn(0, 600), std::make_pair(0, 0));
    }

    void aTapOnThePillReportsItsValue()
    {
        QStringList heard;
        PillTabs<QString> tabs(
            {QStringLiteral("all"), QStringLiteral("open"), QStringLiteral("late")}, QStringLiteral("open"),
            [](const QString& v) { return v.toUpper(); }, [&heard](const QString& v) { heard << v; },
            {[](const QString& v) -> std::optional<double> {
                 // Only this value has a badge; nullopt means none, which the width comparison
                 // further down depends on.
                 if (v == QLatin1String("late"))
                     return 1250;
                 return std::nullopt;
             },
             {},
             {}});
        tabs.resize(500, 40);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        QCOMPARE(tabs.height(), 40);
        QCOMPARE(tabs.pillCount(), 3);
        QCOMPARE(tabs.selectedIndex(), 1);
        // Pill 1 is already selected and its tap is reported all the same. What arrives is the
        // value, "open", not the upper-cased label.
        QTest::mouseClick(tabs.strip(), Qt::LeftButton, {}, tabs.pillRect(1).center());
        QTest::mouseClick(tabs.strip(), Qt::LeftButton, {}, tabs.pillRect(2).center());
        QCOMPARE(heard, (QStringList{QStringLiteral("open"), QStringLiteral("late")}));
        // The pills follow each other 8 px apart in reading order; the badge widens its pill.
        QCOMPARE(tabs.pillRect(1).left() - tabs.pillRect(0).right() - 1, 8);
        QVERIFY(tabs.pillRect(2).width() > tabs.pillRect(1).width());

        tabs.setLayoutDirection(Qt::RightToLeft);
        QVERIFY(tabs.pillRect(0).left() > tabs.pillRect(1).left());
    }

    void theFigureTile_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("shown");
        // Without a currency the figure is rounded to a whole number; with one it goes through the
        // money format.
        QTest::newRow("whole number") << 12.6 << ""
                                      << "13";
        QTest::newRow("amount") << 1250.5 << "EUR" << Fmt::money(1250.5, QStringLiteral("EUR"));
    }

    void theFigureTile()
    {
        QFETCH(double, value);
        QFETCH(QString, currency);
        QFETCH(QString, shown);
        int taps = 0;
        StatTile tile(TvIcon::regular(0xE2E2), QStringLiteral("Open repairs"), value, AppColors::info,
                      currency.isEmpty() ? std::nullopt : std::optional<QString>(currency), [&taps] { ++taps; });
        tile.resize(180, tile.sizeHint().height());
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        // The label need not hold its final text as soon as the tile is shown, so the comparison
        // is repeated for up to two seconds.
        QTRY_COMPARE_WITH_TIMEOUT(tile.count()->text(), shown, 2000);
        QTest::mouseClick(&tile, Qt::LeftButton);
        QCOMPARE(taps, 1);
    }

    void aLongAmountScalesDownInsteadOfBeingCut()
    {
        StatTile tile(TvIcon::regular(0xE2E2), QStringLiteral("Income"), 987654321.25, AppColors::success,
                      QStringLiteral("EUR"));
        tile.resize(300, tile.sizeHint().height());
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        // The size at 300 px is the yardstick: at 110 px the digits must be smaller and the text
        // must fit between the paddings of both sides.
        const qreal wide = tile.valuePixelSize();
        tile.resize(110, tile.height());
        QTRY_VERIFY(tile.valuePixelSize() < wide);
        QVERIFY(tile.count()->sizeHint().width() <= tile.width() - 2 * StatTile::kPadding);
    }
};

QTEST_MAIN(TstListKit)
#include "tst_list_kit.moc"
