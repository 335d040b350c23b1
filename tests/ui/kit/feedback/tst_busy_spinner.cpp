// The kit's busy spinner and the clock that gives every spinner its frames: frames run only
// while a spinner turns in a visible widget (motion switched off or not), all spinners share
// one timer, a clock repaints only the area it is given, and the arc is drawn centred in its
// colour token.
#include "tests/support/ui/kit_a_fixture.h"
#include "tests/support/ui/paint_probe.h"

#include "ui/kit/buttons/app_button.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/paint/spinner_clock.h"
#include "ui/theme/app_colors.h"

#include <QHBoxLayout>
#include <QTest>

#include <memory>

namespace {

// What a spinner painted over `bare`: the pixels that differ inside and outside `box`, and the
// one that differs most.
struct Ink {
    int in = 0;
    int out = 0;
    QColor strongest;
};

Ink inkOf(const QImage& image, const QImage& bare, const QRect& box)
{
    Ink ink;
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const QColor b = bare.pixelColor(x, y);
            const int d = std::abs(c.red() - b.red()) + std::abs(c.green() - b.green()) + std::abs(c.blue() - b.blue());
            if (d == 0)
                continue;
            (box.contains(x, y) ? ink.in : ink.out)++;
            if (d > most) {
                most = d;
                ink.strongest = c;
            }
        }
    return ink;
}

} // namespace

class TstBusySpinner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kitSetUp(); }
    void init() { setMotion(false); }
    void cleanup() { QCOMPARE(SpinnerClock::tickingClocks(), 0); }

    void framesOnlyWhileShownAndSpinning_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("spinning");
        QTest::addColumn<bool>("motion");
        QTest::newRow("shown, spinning") << true << true << true;
        QTest::newRow("shown, spinning, motion off") << true << true << false;
        QTest::newRow("shown, stopped") << true << false << true;
        QTest::newRow("hidden, spinning") << false << true << true;
        QTest::newRow("hidden, stopped") << false << false << true;
    }

    void framesOnlyWhileShownAndSpinning()
    {
        QFETCH(bool, shown);
        QFETCH(bool, spinning);
        QFETCH(bool, motion);
        setMotion(motion);
        QWidget host;
        host.resize(60, 60);
        auto* spinner = new BusySpinner(26, 2.6, AppColors::primary, &host);
        spinner->setGeometry(host.rect());
        spinner->setSpinning(spinning);
        if (shown) {
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
        }
        const bool ticking = shown && spinning;
        QCOMPARE(spinner->isSpinning(), spinning);
        QCOMPARE(spinner->isTicking(), ticking);
        QCOMPARE(SpinnerClock::framesRunning(), ticking);
        const int paints = paintsDuring(spinner, 200);
        if (ticking)
            QVERIFY2(paints >= 5, qPrintable(QString::number(paints)));
        else
            QCOMPARE(paints, 0);
    }

    // Hiding pauses the frames and keeps the time; stopping ends both, and a new start begins
    // the pattern again.
    void hideShowStopStart()
    {
        QWidget host;
        host.resize(60, 60);
        auto* spinner = new BusySpinner(26, 2.6, AppColors::primary, &host);
        spinner->setGeometry(host.rect());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(spinner->isTicking());

        host.hide();
        QVERIFY(!spinner->isTicking());
        QVERIFY(spinner->isSpinning());
        QVERIFY(!SpinnerClock::framesRunning());
        QTest::qWait(120);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(spinner->isTicking());
        QVERIFY(spinner->elapsed() >= 120);

        spinner->setSpinning(false);
        QVERIFY(!spinner->isTicking());
        QVERIFY(!SpinnerClock::framesRunning());
        QCOMPARE(paintsDuring(spinner, 120), 0);
        spinner->setSpinning(true);
        QVERIFY(spinner->isTicking());
        QVERIFY(spinner->elapsed() < 100);
    }

    void oneTimerForAllSpinners()
    {
        QWidget host;
        host.resize(120, 60);
        auto* a = new BusySpinner(20, 2, AppColors::primary, &host);
        auto* b = new BusySpinner(20, 2, AppColors::lime, &host);
        b->move(60, 0);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(SpinnerClock::tickingClocks(), 2);
        a->setSpinning(false);
        QCOMPARE(SpinnerClock::tickingClocks(), 1);
        QVERIFY(SpinnerClock::framesRunning());
        delete b;
        QCOMPARE(SpinnerClock::tickingClocks(), 0);
        QVERIFY(!SpinnerClock::framesRunning());
    }

    // A view that paints its own spinner gets repaints of the area it names, and none while
    // that area is empty (a spinner row scrolled away): then no frames run at all, until a paint
    // of the view (a scroll) shows the area again.
    void clockRepaintsOnlyItsArea()
    {
        QWidget view;
        view.resize(200, 200);
        QRect area(20, 150, 40, 30);
        SpinnerClock clock(&view, [&area] { return area; });
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        clock.start();
        QTest::qWait(40);
        PaintCounter counter(&view);
        QTest::qWait(150);
        QVERIFY(counter.paints >= 4);
        QCOMPARE(counter.painted, area);

        area = QRect(0, 300, 40, 30); // outside the view
        QCOMPARE(paintsDuring(&view, 120), 0);
        QVERIFY(clock.isTurning());
        QVERIFY(!clock.isTicking());
        QVERIFY(!SpinnerClock::framesRunning());

        area = QRect(20, 100, 40, 30);
        view.update();
        QTRY_VERIFY(clock.isTicking());
        PaintCounter again(&view);
        QTest::qWait(150);
        QVERIFY(again.paints >= 4);
        QCOMPARE(again.painted, area);
        clock.stop();
    }

    void drawsCentredInItsColour_data()
    {
        QTest::addColumn<bool>("danger");
        QTest::newRow("primary") << false;
        QTest::newRow("danger") << true;
    }

    void drawsCentredInItsColour()
    {
        QFETCH(bool, danger);
        const TvColor token = danger ? AppColors::danger : AppColors::primary;
        QWidget host;
        host.resize(61, 40);
        auto* spinner = new BusySpinner(20, 2.4, AppColors::lime, &host);
        spinner->setColor(token);
        spinner->setGeometry(host.rect());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTest::qWait(300); // the arc has grown by then
        const QImage drawn = spinner->grab().toImage();
        spinner->setSpinning(false);
        const QImage bare = spinner->grab().toImage();
        // Centred on (30.5, 20): the 20 pixel box spans 20.5 to 40.5 across, 10 to 30 down.
        const Ink ink = inkOf(drawn, bare, QRect(20, 10, 21, 20));
        QVERIFY2(ink.in > 10, qPrintable(QString::number(ink.in)));
        QCOMPARE(ink.out, 0);
        QCOMPARE(ink.strongest.rgb(), token.color().rgb());
    }

    // The button paints its own spinner and takes its frames from the clock only while it is
    // loading and shown.
    void loadingButtonFramesFollowItsVisibility()
    {
        QWidget host;
        auto* l = new QHBoxLayout(&host);
        auto* b = new AppButton(
            QStringLiteral("Save"), [] {}, &host);
        l->addWidget(b);
        b->setLoading(true);
        QCOMPARE(SpinnerClock::tickingClocks(), 0);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(SpinnerClock::tickingClocks(), 1);
        QVERIFY(paintsDuring(b, 150) >= 4);
        b->hide();
        QCOMPARE(SpinnerClock::tickingClocks(), 0);
        b->show();
        QCOMPARE(SpinnerClock::tickingClocks(), 1);
        b->setLoading(false);
        QCOMPARE(SpinnerClock::tickingClocks(), 0);
    }
};

QTEST_MAIN(TstBusySpinner)
#include "tst_busy_spinner.moc"
