// The filter count badge: hidden at 0, on the top end corner of what it sits on in both
// directions, popping in only when the first filter comes (at once with motion off), and a lime
// disc in a card-coloured ring in light and dark.
#include "tests/support/ui/kit_a_fixture.h"
#include "tests/support/ui/paint_probe.h"

#include "ui/kit/views/filter_badge.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/theme_service.h"

#include <QTest>

class TstFilterBadge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kitSetUp(); }
    void init() { setMotion(false); }
    void cleanup() { ThemeService::I().setMode(QStringLiteral("light")); }

    void sitsOnTheEndCorner_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void sitsOnTheEndCorner()
    {
        QFETCH(bool, rtl);
        QWidget button;
        button.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        button.resize(48, 48);
        auto* badge = new FilterBadge(&button);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QVERIFY(!badge->isVisible());
        QVERIFY(badge->testAttribute(Qt::WA_TransparentForMouseEvents));
        badge->setCount(2);
        QVERIFY(badge->isVisible());
        // Motion off: no pop.
        QCOMPARE(badge->scale(), 1.0);
        QCOMPARE(badge->size(), QSize(FilterBadge::kSize + 4, FilterBadge::kSize + 4));
        QCOMPARE(badge->pos(), QPoint(rtl ? 0 : 48 - badge->width(), 0));
        // A later change of direction moves it to the other corner.
        button.setLayoutDirection(rtl ? Qt::LeftToRight : Qt::RightToLeft);
        QCOMPARE(badge->pos(), QPoint(rtl ? 48 - badge->width() : 0, 0));
    }

    void popsInWithTheFirstFilter()
    {
        setMotion(true);
        QWidget button;
        button.resize(48, 48);
        auto* badge = new FilterBadge(&button);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        badge->setCount(1);
        QCOMPARE(badge->count(), 1);
        QVERIFY(badge->scale() < 0.5);
        QTRY_COMPARE(badge->scale(), 1.0);

        // Another count keeps the disc as it is.
        badge->setCount(4);
        QCOMPARE(badge->scale(), 1.0);
        QCOMPARE(badge->count(), 4);

        // Gone at 0, and popping in again with the next first filter.
        badge->setCount(0);
        QVERIFY(!badge->isVisible());
        QCOMPARE(badge->scale(), 0.0);
        badge->setCount(2);
        QVERIFY(badge->isVisible());
        QVERIFY(badge->scale() < 0.5);
        QTRY_COMPARE(badge->scale(), 1.0);
    }

    void paintsTheCount_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void paintsTheCount()
    {
        QFETCH(bool, dark);
        ThemeService::I().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        FilterBadge badge;
        badge.setCount(3);
        QImage image(badge.size(), QImage::Format_ARGB32_Premultiplied);
        const QColor ground(Qt::magenta);
        image.fill(ground);
        badge.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        // The disc of 18 centred on (10, 10) inside a ring of 2 on its edge; the count in the middle.
        QVERIFY(colorNear(image.pixelColor(4, 10), AppColors::lime.color(), 2));
        QVERIFY(colorNear(image.pixelColor(16, 10), AppColors::lime.color(), 2));
        QVERIFY(colorNear(image.pixelColor(10, 1), AppColors::card.color(), 24));
        QVERIFY(colorNear(image.pixelColor(1, 10), AppColors::card.color(), 24));
        QCOMPARE(image.pixelColor(0, 0), ground);
        QCOMPARE(image.pixelColor(21, 21), ground);
        int ink = 0;
        for (int y = 5; y < 16; ++y)
            for (int x = 6; x < 15; ++x)
                ink += colorNear(image.pixelColor(x, y), AppColors::darkFixed.color(), 40);
        QVERIFY2(ink >= 6, qPrintable(QString::number(ink)));
    }
};

QTEST_MAIN(TstFilterBadge)
#include "tst_filter_badge.moc"
