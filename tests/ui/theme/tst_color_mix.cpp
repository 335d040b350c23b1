// The blend between two colours: its ends, its precision between them and a t past the ends.
#include "ui/theme/color_mix.h"

#include <QColor>
#include <QRgba64>
#include <QtTest>

class ColorMixTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mixesEveryChannel_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<qreal>("t");
        // 16-bit channels: 8-bit value * 257.
        QTest::addColumn<QRgba64>("expected");

        const QColor from(10, 200, 0, 255);
        const QColor to(30, 100, 255, 55);
        QTest::newRow("start") << from << to << 0.0 << QRgba64::fromRgba64(2570, 51400, 0, 65535);
        QTest::newRow("end") << from << to << 1.0 << QRgba64::fromRgba64(7710, 25700, 65535, 14135);
        // Blue lands between two 8-bit steps (127.5): it must keep that, not snap to 127 or 128.
        QTest::newRow("half") << from << to << 0.5 << QRgba64::fromRgba64(5140, 38550, 32768, 39835);
        QTest::newRow("quarter") << from << to << 0.25 << QRgba64::fromRgba64(3855, 44975, 16384, 52685);
        // Past the ends an unclamped alpha would leave 0..1 and give an invalid colour.
        QTest::newRow("before start") << from << to << -0.5 << QRgba64::fromRgba64(2570, 51400, 0, 65535);
        QTest::newRow("past end") << from << to << 1.5 << QRgba64::fromRgba64(7710, 25700, 65535, 14135);
        QTest::newRow("fade to transparent")
            << QColor(Qt::white) << QColor(255, 255, 255, 0) << 0.5 << QRgba64::fromRgba64(65535, 65535, 65535, 32768);
    }

    void mixesEveryChannel()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(qreal, t);
        QFETCH(QRgba64, expected);

        const QColor mixed = mixColor(a, b, t);
        QVERIFY(mixed.isValid());
        QCOMPARE(mixed.spec(), QColor::Rgb);
        const QRgba64 got = mixed.rgba64();
        // One 16-bit step of slack for float rounding; an 8-bit result would be off by up to 128.
        const auto near = [](int x, int y) { return qAbs(x - y) <= 1; };
        QVERIFY2(
            near(got.red(), expected.red()) && near(got.green(), expected.green()) && near(got.blue(), expected.blue())
                && near(got.alpha(), expected.alpha()),
            qPrintable(
                QStringLiteral("got %1 %2 %3 %4").arg(got.red()).arg(got.green()).arg(got.blue()).arg(got.alpha())));
    }

    // The ends give back the very colours, so a finished fade paints its token exactly.
    void endsAreExact()
    {
        const QColor a(0x12, 0x4E, 0x4A);
        const QColor b(0xE7, 0xEA, 0xE4, 0x80);
        QCOMPARE(mixColor(a, b, 0.0), a);
        QCOMPARE(mixColor(a, b, 1.0), b);
    }
};

QTEST_GUILESS_MAIN(ColorMixTest)
#include "tst_color_mix.moc"
