// The measures the roads judge the window's pixels by: a measure that finds a colour where it is
// not would let a road pass on a blank window.

#include "tests/support/display/pixels.h"

#include <QPainter>
#include <QtTest>

using namespace display;

namespace {

// Holds shareNear and distanceToBlend to a small drawn picture whose colours are known by
// position. The table rows give an area, two blend ends and the range the share must fall in; the
// last test checks single colours without a picture.
const QColor kDark(0x14, 0x1a, 0x22);
const QColor kLime(0xc6, 0xf1, 0x35);
const QColor kPage(0xf4, 0xf5, 0xf0);

// The left half dark, the right half page; below y 100 a horizontal gradient from dark to lime.
QImage picture()
{
    // A new QImage is uninitialised; the three fills together cover all 200 by 200 pixels.
    QImage image(200, 200, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 100, 100, kDark);
    p.fillRect(100, 0, 100, 100, kPage);
    QLinearGradient gradient(0, 0, 200, 0);
    gradient.setColorAt(0, kDark);
    gradient.setColorAt(1, kLime);
    p.fillRect(0, 100, 200, 100, gradient);
    return image;
}

} // namespace

class TstDisplayPixels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shareNear_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QColor>("from");
        QTest::addColumn<QColor>("to");
        QTest::addColumn<qreal>("low");
        QTest::addColumn<qreal>("high");
        QTest::newRow("all of one colour") << QRect(0, 0, 100, 100) << kDark << kDark << 1.0 << 1.0;
        QTest::newRow("none of another") << QRect(0, 0, 100, 100) << kPage << kPage << 0.0 << 0.0;
        // Columns 50 to 149: 50 dark and 50 page, so about 0.5.
        QTest::newRow("half and half") << QRect(50, 0, 100, 100) << kPage << kPage << 0.45 << 0.55;
        QTest::newRow("a gradient as its blend") << QRect(0, 100, 200, 100) << kDark << kLime << 0.95 << 1.0;
        // Red alone climbs from 20 to 198 over 200 columns, so only a thin strip at the left stays
        // within 12 of dark.
        QTest::newRow("a gradient is not its start") << QRect(0, 100, 200, 100) << kDark << kDark << 0.0 << 0.2;
        // Clipped to columns 150 to 199, all page; dividing by the full width of 200 would give
        // 0.25.
        QTest::newRow("only the part inside counts") << QRect(150, 0, 200, 50) << kPage << kPage << 1.0 << 1.0;
        QTest::newRow("outside the picture") << QRect(300, 300, 50, 50) << kPage << kPage << 0.0 << 0.0;
        QTest::newRow("an empty area") << QRect() << kDark << kDark << 0.0 << 0.0;
    }

    void shareNear()
    {
        QFETCH(QRect, area);
        QFETCH(QColor, from);
        QFETCH(QColor, to);
        QFETCH(qreal, low);
        QFETCH(qreal, high);
        // The qualifier is needed: inside the class, the slot of the same name hides the function.
        const qreal share = display::shareNear(picture(), area, from, to, 12);
        QVERIFY2(share >= low && share <= high, qPrintable(QString::number(share)));
    }

    void distanceToBlendFindsTheNearestMix()
    {
        const QColor middle = QColor::fromRgbF((kDark.redF() + kLime.redF()) / 2, (kDark.greenF() + kLime.greenF()) / 2,
                                               (kDark.blueF() + kLime.blueF()) / 2);
        // The 3 leaves room for rounding in the three channels.
        QVERIFY(distanceToBlend(middle, kDark, kLime) <= 3);
        QCOMPARE(distanceToBlend(kLime, kDark, kLime), 0);
        // Equal ends leave one colour, so the plain distance must come out.
        QCOMPARE(distanceToBlend(kPage, kDark, kDark), distance(kPage, kDark));
        // Page has blue 240, while the blend's stays between 34 and 53.
        QVERIFY(distanceToBlend(kPage, kDark, kLime) > 60);
    }
};

// Painting fills on a QImage without text needs no QGuiApplication.
QTEST_GUILESS_MAIN(TstDisplayPixels)
#include "tst_display_pixels.moc"
