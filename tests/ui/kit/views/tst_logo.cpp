/*
 * Checks the logo widget, the painter of its mark, the aurora background and the glass panel by
 * asking for their geometry and reading painted pixels. Expected places are worked out for small
 * fixed sizes, so a change in a proportion shows up as a wrong number or colour. The mark is
 * painted into an image, while the background and the glass are rendered through grab(). The glass
 * test also shows its window first, because the backdrop it reads comes from painting.
 */
#include "tests/support/ui/kit_a_fixture.h"

#include "ui/kit/layout/aurora_background.h"
#include "ui/kit/layout/glass.h"
#include "ui/kit/paint/tv_mark_painter.h"
#include "ui/kit/views/app_logo.h"
#include "ui/theme/app_colors.h"

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

class LogoTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kitSetUp(); }

    void logoParts_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("showText");
        QTest::addColumn<bool>("showMark");
        QTest::addColumn<qreal>("textSize"); // 0: not given
        QTest::addColumn<bool>("mark");
        QTest::addColumn<bool>("word");
        QTest::addColumn<qreal>("letters");
        QTest::addColumn<qreal>("wordX");
        // Without text the mark is shown even though showMark is false. Letters given no size are
        // 0.62 of the logo's size: 40 gives 24.8, and 30 gives 18.6 in the last row, where the
        // word starts at 30 + 9 = 39.
        QTest::newRow("mark only, whatever showMark says")
            << 40 << false << false << 0.0 << true << false << 24.8 << 0.0;
        QTest::newRow("word mark alone at 34") << 34 << true << false << 34.0 << false << true << 34.0 << 0.0;
        QTest::newRow("both at 30: 9 px gap, letters 18.6")
            << 30 << true << true << 0.0 << true << true << 18.6 << 39.0;
    }

    void logoParts()
    {
        QFETCH(int, size);
        QFETCH(bool, showText);
        QFETCH(bool, showMark);
        QFETCH(qreal, textSize);
        QFETCH(bool, mark);
        QFETCH(bool, word);
        QFETCH(qreal, letters);
        QFETCH(qreal, wordX);
        // The table's 0 becomes an empty optional, so the logo works out the letter size itself.
        AppLogo logo(size, showText, showMark, Qt::white, textSize > 0 ? std::optional<qreal>(textSize) : std::nullopt);
        logo.resize(logo.sizeHint());
        QCOMPARE(logo.showsMark(), mark);
        QCOMPARE(logo.markArea().isEmpty(), !mark);
        QCOMPARE(logo.wordArea().isEmpty(), !word);
        QVERIFY(qFuzzyCompare(logo.letterSize(), letters));
        // qFuzzyCompare compares relative to the size of its values and is no use against 0, which
        // is the expected left edge in the word-only row. Adding 1 to both sides avoids that.
        if (word)
            QVERIFY(qFuzzyCompare(logo.wordArea().left() + 1.0, wordX + 1.0));
        if (!showText)
            QCOMPARE(logo.sizeHint(), QSize(size, size));
    }

    void wordMarkColours()
    {
        // The second colour follows from the first: white letters get lime, and the dark green
        // below gets kSecondOnDark.
        AppLogo onDark(40, true, true, Qt::white);
        QCOMPARE(onDark.secondColor(), AppColors::lime.color());
        AppLogo onLight(40, true, true, QColor::fromRgba(0xFF16302B));
        QCOMPARE(onLight.secondColor(), QColor::fromRgba(AppLogo::kSecondOnDark));
    }

    void staysLeftToRightInArabic()
    {
        QWidget host;
        host.setLayoutDirection(Qt::RightToLeft);
        // A child normally takes its parent's direction, so the right-to-left host would turn the
        // logo round if the logo did not fix its own.
        auto* logo = new AppLogo(30, true, true, Qt::white, std::nullopt, &host);
        logo->resize(logo->sizeHint());
        QCOMPARE(logo->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(logo->markArea().left(), 0.0);
        QVERIFY(logo->wordArea().left() > logo->markArea().right());
    }

    void markFitsTheSmallerSide()
    {
        // The square takes the smaller side, 100, and is centred in the width: (200 - 100) / 2 =
        // 50.
        const QRectF r = TvMarkPainter::markRect(QRectF(0, 0, 200, 100));
        QCOMPARE(r, QRectF(50, 0, 100, 100));
        QImage img(200, 100, QImage::Format_ARGB32_Premultiplied);
        // Starting from transparent, an alpha of 0 proves that nothing was painted at a point.
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            TvMarkPainter().paint(p, QRectF(0, 0, 200, 100));
        }
        // Nothing outside the square; the badge's gradient runs from light green to deep green.
        QCOMPARE(qAlpha(img.pixel(20, 50)), 0);
        QCOMPARE(qAlpha(img.pixel(180, 50)), 0);
        // Both samples lie 12 pixels inside the square, at x = 50 + 12 and 150 - 12, at the same
        // height.
        const QColor left = img.pixelColor(62, 50);
        const QColor right = img.pixelColor(138, 50);
        QVERIFY(left.green() > right.green());
        // The dot.
        const QColor dot = img.pixelColor(50 + int(176 / 5.12), int(190 / 5.12));
        // The mark is drawn on a grid of 512, so a square of 100 divides by 5.12: (176, 190)
        // becomes (34, 37), and pixel (84, 37) after the left margin of 50. The match is exact, so
        // the sample must lie clear of the dot's softened edge.
        QCOMPARE(dot.rgb(), QColor::fromRgba(TvMarkPainter::kDot).rgb());
    }

    void arcsEndWhereAsked()
    {
        const QPainterPath head = TvMarkPainter::wrenchHead();
        QVERIFY(TvMarkPainter::badge().contains(head.boundingRect().center()));
        QVERIFY(head.boundingRect().width() > 60);
        QPainterPath p;
        p.moveTo(387.42, 159.93);
        // The end points are about 50 apart on a circle of radius 72. The short way is about 51
        // long and the large one about 401, so the bound of about 226 tells them apart.
        TvMarkPainter::arcToPoint(p, QPointF(352.07, 124.58), 72, true, true);
        QVERIFY((p.currentPosition() - QPointF(352.07, 124.58)).manhattanLength() < 0.05);
        // The large way round is longer than half the circle.
        QVERIFY(p.length() > 3.14159 * 72);
        QPainterPath small;
        small.moveTo(308.56, 168.08);
        // The points are about 50.007 apart, slightly more than twice the radius of 25, so
        // arcToPoint has to cope with a circle that does not quite reach. The extra 1 in the
        // length check leaves room for that and for the curve's approximation.
        TvMarkPainter::arcToPoint(small, QPointF(343.92, 203.44), 25, false, false);
        QVERIFY(small.length() < 3.14159 * 25 + 1); // these two points are a diameter apart
    }

    void repaintsOnlyOnNewColours()
    {
        // Two painters with default colours count as equal although they are separate objects;
        // only a different colour asks for a repaint.
        const TvMarkPainter a;
        QVERIFY(!TvMarkPainter().shouldRepaint(a));
        QVERIFY(TvMarkPainter(Qt::red).shouldRepaint(a));
    }

    void glowStaysTopRight_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("ltr") << int(Qt::LeftToRight);
        QTest::newRow("rtl") << int(Qt::RightToLeft);
    }

    void glowStaysTopRight()
    {
        QFETCH(int, direction);
        AuroraBackground bg;
        bg.setLayoutDirection(Qt::LayoutDirection(direction));
        bg.resize(400, 300);
        // Centre and radius are computed from the size alone, so the direction set above cannot
        // move them. The pixels below check that painting keeps to this too.
        QCOMPARE(AuroraBackground::glowCentre(bg.size()), QPointF(370, 0));
        QCOMPARE(AuroraBackground::glowRadius(bg.size()), 330.0);
        const QImage img = bg.grab().toImage();
        // Lighter near the glow than at the mirrored place; darker at the bottom.
        const QColor nearGlow = img.pixelColor(370, 2);
        // x = 30 is the mirror of 370 in a width of 400, where the glow would be if it followed
        // the right-to-left direction.
        const QColor mirrored = img.pixelColor(30, 2);
        QVERIFY(nearGlow.green() > mirrored.green());
        QVERIFY(img.pixelColor(200, 298).lightness() <= img.pixelColor(200, 2).lightness());
    }

    void glassBlursWhatIsBehind()
    {
        // A hard edge behind the panel comes out soft.
        class Split : public QWidget {
        protected:
            void paintEvent(QPaintEvent*) override
            {
                QPainter p(this);
                p.fillRect(rect(), Qt::black);
                p.fillRect(QRect(width() / 2, 0, width() / 2, height()), Qt::white);
            }
        };
        Split back;
        back.resize(300, 200);
        auto* glass = new Glass(nullptr, 30, {}, 16, &back);
        // The panel starts at x = 50 and the colours meet at 300 / 2 = 150, which puts the edge
        // 100 into the panel, halfway across it.
        glass->setGeometry(50, 50, 200, 100);
        back.show();
        QVERIFY(QTest::qWaitForWindowExposed(&back));
        // Renders the window together with the glass, so that a paint has certainly run before the
        // backdrop is read.
        back.grab();
        const QImage& b = glass->backdrop();
        QVERIFY(!b.isNull());
        const int mid = b.height() / 2;
        const QColor atEdge = b.pixelColor(100, mid); // the edge sits at x = 100 of the panel
        // Before the blur there is only black (0) and white (255), so a value in between can come
        // only from mixing the two sides.
        QVERIFY(atEdge.lightness() > 40 && atEdge.lightness() < 215);
        // These two points are 95 pixels from the edge and must stay close to their own side's
        // colour; a blur that greyed the whole panel would fail here.
        QVERIFY(b.pixelColor(5, mid).lightness() < 60);
        QVERIFY(b.pixelColor(195, mid).lightness() > 195);
    }
};

QTEST_MAIN(LogoTest)
#include "tst_logo.moc"
