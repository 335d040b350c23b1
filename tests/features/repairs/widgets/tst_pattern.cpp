// Screen-lock patterns: the text form read back tolerantly, and the drawing checked pixel by pixel
// (line under the dots, halo, start ring, faint untouched dots, no mirroring in right-to-left).
#include "features/repairs/model/pattern_text.h"
#include "features/repairs/widgets/pattern_painter.h"
#include "ui/theme/app_colors.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

constexpr int kSide = 210; // cells of 70 px, dot centres at 35, 105, 175
// About 8.08 px. The halo and ring probes below are multiples of it: 1.8 radii is about 14.5 px
// from a centre and 2.3 radii about 18.6 px, both well short of the 35 px halfway to the next dot.
constexpr double kRadius = kSide / 26.0;

// Paints on opaque white, so a translucent colour always blends with a known background and can be
// compared with what `over` computes. The painter is ended before the image is handed back, so
// none is still active on it.
QImage draw(const PatternPainter& painter)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    painter.paint(p, QSizeF(kSide, kSide));
    p.end();
    return image;
}

// Coordinates are cut to whole pixels, not rounded: a ring probe at x 123.6 reads column 123. The
// point must lie inside the 210 px square.
QColor at(const QImage& image, QPointF point)
{
    return image.pixelColor(int(point.x()), int(point.y()));
}

// Distance between two colours, channel by channel.
int distance(const QColor& a, const QColor& b)
{
    // The sum runs from 0 to 765 and leaves alpha out. A limit of 12 therefore allows about 4 per
    // channel.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The colour as it looks on the white of `draw` when painted at `opacity`, rounded to the nearest
// step. A channel of 100 at 0.6 gives 60 + 102 = 162.
QColor over(const QColor& c, double opacity)
{
    return QColor(int(c.red() * opacity + 255 * (1 - opacity) + 0.5),
                  int(c.green() * opacity + 255 * (1 - opacity) + 0.5),
                  int(c.blue() * opacity + 255 * (1 - opacity) + 0.5));
}

QPointF centre(int i)
{
    return PatternPainter::centre(QSizeF(kSide, kSide), i);
}

} // namespace

class TstPattern : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsesTolerantly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("dots");
        QTest::newRow("empty") << QString() << QList<int>{};
        QTest::newRow("top row and down") << QStringLiteral("0,1,2,5,8") << QList<int>{0, 1, 2, 5, 8};
        // A bad entry is dropped alone and reading goes on behind it: x is no number and 9 is past
        // the last dot, yet the 2 after them is kept.
        QTest::newRow("blank, letter and 9") << QStringLiteral("0, 1,x,9,2") << QList<int>{0, 1, 2};
        QTest::newRow("repeat kept") << QStringLiteral("0,4,0") << QList<int>{0, 4, 0};
        // 3.5 is dropped, not rounded to dot 3, and the blanks around 7 do no harm.
        QTest::newRow("negative and decimals") << QStringLiteral("-1,3.5,8, 7 ") << QList<int>{8, 7};
        QTest::newRow("trailing comma") << QStringLiteral("4,") << QList<int>{4};
    }

    void parsesTolerantly()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, dots);
        QCOMPARE(parsePattern(text), dots);
    }

    void writesWithoutBlanks()
    {
        QCOMPARE(patternText({0, 1, 2, 5, 8}), QStringLiteral("0,1,2,5,8"));
        QCOMPARE(patternText({}), QString());
        QCOMPARE(parsePattern(patternText({6, 3, 0, 4})), QList<int>({6, 3, 0, 4}));
    }

    // Dots are numbered row by row, column i % 3 and row i / 3. Dot 5 is column 2, row 1, so (175,
    // 105). On 90 by 400 the cell is 30 px both ways, which puts dot 8 at (75, 75).
    void dotCentres()
    {
        QCOMPARE(centre(0), QPointF(35, 35));
        QCOMPARE(centre(5), QPointF(175, 105));
        QCOMPARE(centre(7), QPointF(105, 175));
        // Only the width counts.
        QCOMPARE(PatternPainter::centre(QSizeF(90, 400), 8), QPointF(75, 75));
    }

    void emptyPatternDrawsNineFaintDots()
    {
        const QImage image = draw(PatternPainter({}, kRadius));
        const QColor faint = over(AppColors::faint, 0.6);
        for (int i = 0; i < 9; ++i)
            QVERIFY2(distance(at(image, centre(i)), faint) < 12, qPrintable(QString::number(i)));
        // Nothing between the dots.
        QCOMPARE(at(image, (centre(0) + centre(1)) / 2), QColor(Qt::white));
    }

    void singleDotHasHaloAndRingButNoLine()
    {
        const QImage image = draw(PatternPainter({4}, kRadius));
        const QPointF c = centre(4);
        QCOMPARE(at(image, c), QColor(AppColors::primary));
        QVERIFY(distance(at(image, c + QPointF(1.8 * kRadius, 0)), over(AppColors::primary, 0.12)) < 12);
        // Allows more than the 12 used for flat areas, as a narrow stroke may not fill the sampled
        // pixel with its pure colour.
        QVERIFY(distance(at(image, c + QPointF(2.3 * kRadius, 0)), QColor(0xB9, 0xE3, 0x5A)) < 40);
        QCOMPARE(at(image, (centre(4) + centre(5)) / 2), QColor(Qt::white));
        QVERIFY(distance(at(image, centre(0)), over(AppColors::faint, 0.6)) < 12);
    }

    void lineRunsThroughTheDotsInOrder()
    {
        const QImage image = draw(PatternPainter({0, 1, 2, 5, 8}, kRadius));
        const QColor line = over(AppColors::primary, 0.75);
        // Along the top row and down the right column, under the dots.
        for (const QPointF p : {(centre(0) + centre(1)) / 2, (centre(1) + centre(2)) / 2, (centre(2) + centre(5)) / 2,
                                (centre(5) + centre(8)) / 2})
            QVERIFY(distance(at(image, p), line) < 40);
        // The dot is opaque: the full primary colour, not the 0.75 blend of the line that passes
        // through it.
        QCOMPARE(at(image, centre(1)), QColor(AppColors::primary));
        // Not across the middle, and the ring only on the first dot.
        QCOMPARE(at(image, (centre(3) + centre(4)) / 2), QColor(Qt::white));
        // Both ring probes look straight down, where no line runs: it leaves dot 0 to the right
        // and reaches dot 8 from above. The limit of 80 for "no ring" is twice the 40 for "ring",
        // so a doubtful colour passes neither check.
        QVERIFY(distance(at(image, centre(0) + QPointF(0, 2.3 * kRadius)), QColor(0xB9, 0xE3, 0x5A)) < 40);
        QVERIFY(distance(at(image, centre(8) + QPointF(0, 2.3 * kRadius)), QColor(0xB9, 0xE3, 0x5A)) > 80);
    }

    // Halfway from dot 0 to the finger is (70, 112.5), between dots 3 and 4 and 35 px from either,
    // so only the live line can colour it. Without a finger a single dot has no line and the same
    // pixel stays white.
    void liveFingerExtendsTheLine()
    {
        const QPointF finger(105, 190);
        const QImage live = draw(PatternPainter({0}, kRadius, finger));
        QVERIFY(distance(at(live, (centre(0) + finger) / 2), over(AppColors::primary, 0.75)) < 40);
        const QImage lifted = draw(PatternPainter({0}, kRadius));
        QCOMPARE(at(lifted, (centre(0) + finger) / 2), QColor(Qt::white));
    }

    void neverMirrored()
    {
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        const QImage image = draw(PatternPainter({0}, kRadius));
        // Set back before the checks: a failing check returns from the function at once and would
        // leave the whole application right-to-left for the later tests. Dot 2 is probed because
        // mirroring would move dot 0 there.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QCOMPARE(at(image, centre(0)), QColor(AppColors::primary));
        QVERIFY(distance(at(image, centre(2)), over(AppColors::faint, 0.6)) < 12);
    }

    void repaintOnlyWhenTheDrawingChanges_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<bool>("liveBefore");
        QTest::addColumn<double>("radiusBefore");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<bool>("liveAfter");
        QTest::addColumn<bool>("repaint");
        QTest::newRow("same") << QList<int>{0, 1} << false << 8.0 << QList<int>{0, 1} << false << false;
        // The radius is left out of the comparison, so 3.0 against 8.0 asks for no repaint.
        QTest::newRow("radius alone") << QList<int>{0, 1} << false << 3.0 << QList<int>{0, 1} << false << false;
        QTest::newRow("dot added") << QList<int>{0, 1} << false << 8.0 << QList<int>{0, 1, 2} << false << true;
        QTest::newRow("same length, other dots")
            << QList<int>{0, 1} << false << 8.0 << QList<int>{0, 3} << false << true;
        QTest::newRow("finger down") << QList<int>{0} << false << 8.0 << QList<int>{0} << true << true;
        QTest::newRow("finger lifted") << QList<int>{0} << true << 8.0 << QList<int>{0} << false << true;
    }

    void repaintOnlyWhenTheDrawingChanges()
    {
        QFETCH(QList<int>, before);
        QFETCH(bool, liveBefore);
        QFETCH(double, radiusBefore);
        QFETCH(QList<int>, after);
        QFETCH(bool, liveAfter);
        QFETCH(bool, repaint);
        // The finger is at (5, 5) on both sides, so the rows differ in whether there is one, not
        // in where it is. The new painter is asked, with the old one as argument.
        const PatternPainter old(before, radiusBefore,
                                 liveBefore ? std::optional<QPointF>(QPointF(5, 5)) : std::nullopt);
        const PatternPainter now(after, 8.0, liveAfter ? std::optional<QPointF>(QPointF(5, 5)) : std::nullopt);
        QCOMPARE(now.shouldRepaint(old), repaint);
    }
};

QTEST_MAIN(TstPattern)
#include "tst_pattern.moc"
