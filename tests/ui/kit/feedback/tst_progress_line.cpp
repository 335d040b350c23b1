// The endless progress line: its frames run only while it is shown with motion on, on the
// kit's shared frame timer; it follows the user's motion switch while shown and stops at the
// next frame when the desktop asks for reduced motion; the segment enters at the start side in
// both directions; and the still line paints its track and segment in the theme's colours.
#include "tests/support/ui/kit_a_fixture.h"
#include "tests/support/ui/paint_probe.h"

#include "core/storage/app_storage.h"
#include "ui/kit/feedback/progress_line.h"
#include "ui/kit/paint/spinner_clock.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/theme_service.h"

#include <QTest>
#include <QVBoxLayout>

namespace {

// A host window holding one line across its width.
struct Host {
    QWidget window;
    ProgressLine* line;

    explicit Host(int width = 200)
    {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        line = new ProgressLine;
        column->addWidget(line);
        column->addStretch(1);
        window.resize(width, 20);
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

// The line drawn over white.
QImage render(ProgressLine* line)
{
    QImage image(line->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    line->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

} // namespace

class TstProgressLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        AppStorage::init();
        kitSetUp();
    }
    void init() { setMotion(true); }
    void cleanup()
    {
        if (!Motion::enabled().get())
            Motion::toggle();
        ThemeService::I().setMode(QStringLiteral("light"));
        QCOMPARE(SpinnerClock::tickingClocks(), 0);
    }

    void framesOnlyWhileShownWithMotion_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("motion");
        QTest::newRow("shown") << true << true;
        QTest::newRow("shown, motion off") << true << false;
        QTest::newRow("hidden") << false << true;
    }
    void framesOnlyWhileShownWithMotion()
    {
        QFETCH(bool, shown);
        QFETCH(bool, motion);
        setMotion(motion);
        Host host;
        if (shown)
            QVERIFY(host.show());
        QCOMPARE(host.line->isRunning(), motion);
        QCOMPARE(host.line->isTicking(), shown && motion);
        QCOMPARE(SpinnerClock::framesRunning(), shown && motion);
        const int paints = paintsDuring(host.line, 200);
        if (shown && motion)
            QVERIFY2(paints >= 5, qPrintable(QString::number(paints)));
        else
            QCOMPARE(paints, 0);
        if (!motion)
            QCOMPARE(host.line->phase(), ProgressLine::kStillPhase);
    }

    // Hidden, by itself or with what holds it, the line takes no frames; shown again it goes on.
    void hidingStopsTheFrames()
    {
        Host host;
        QVERIFY(host.show());
        QVERIFY(host.line->isTicking());
        host.line->hide();
        QVERIFY(!host.line->isTicking());
        QVERIFY(!SpinnerClock::framesRunning());
        QCOMPARE(paintsDuring(host.line, 120), 0);
        host.line->show();
        QVERIFY(host.line->isTicking());
        host.window.hide();
        QVERIFY(!host.line->isTicking());
        QVERIFY(!SpinnerClock::framesRunning());
        QVERIFY(host.show());
        QVERIFY(host.line->isTicking());
        const qreal before = host.line->phase();
        QTRY_VERIFY(host.line->phase() != before);
    }

    void followsTheUserSwitch()
    {
        Host host;
        QVERIFY(host.show());
        QVERIFY(host.line->isTicking());
        Motion::toggle();
        QVERIFY(!host.line->isRunning());
        QVERIFY(!SpinnerClock::framesRunning());
        QCOMPARE(host.line->phase(), ProgressLine::kStillPhase);
        QCOMPARE(paintsDuring(host.line, 120), 0);
        Motion::toggle();
        QVERIFY(host.line->isTicking());
    }

    // The desktop's setting announces no change: the next frame finds it and stops the line,
    // and the line reads it again when it is shown.
    void followsTheDesktopSetting()
    {
        Host host;
        QVERIFY(host.show());
        QVERIFY(host.line->isTicking());
        setMotion(false);
        QTRY_VERIFY(!host.line->isRunning());
        QVERIFY(!SpinnerClock::framesRunning());
        setMotion(true);
        host.line->hide();
        host.line->show();
        QVERIFY(host.line->isTicking());
    }

    void segmentEntersAtTheStartSide_data()
    {
        QTest::addColumn<qreal>("t");
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QRectF>("segment");
        // 30 % of 200: 60 wide, from wholly before the start to wholly past the end.
        QTest::newRow("start") << 0.0 << false << QRectF(-60, 0, 60, 2);
        QTest::newRow("still") << 0.3 << false << QRectF(18, 0, 60, 2);
        QTest::newRow("end") << 1.0 << false << QRectF(200, 0, 60, 2);
        QTest::newRow("start, right to left") << 0.0 << true << QRectF(200, 0, 60, 2);
        QTest::newRow("still, right to left") << 0.3 << true << QRectF(122, 0, 60, 2);
        QTest::newRow("end, right to left") << 1.0 << true << QRectF(-60, 0, 60, 2);
    }
    void segmentEntersAtTheStartSide()
    {
        QFETCH(qreal, t);
        QFETCH(bool, rtl);
        QFETCH(QRectF, segment);
        const QRectF got = ProgressLine::segment(t, 200, 2, rtl ? Qt::RightToLeft : Qt::LeftToRight);
        QVERIFY2(std::abs(got.left() - segment.left()) < 1e-9 && std::abs(got.width() - segment.width()) < 1e-9
                     && got.height() == segment.height(),
                 qPrintable(QStringLiteral("%1 + %2").arg(got.left()).arg(got.width())));
    }

    void stillLinePaints_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("rtl");
        QTest::newRow("light") << false << false;
        QTest::newRow("dark") << true << false;
        QTest::newRow("light, right to left") << false << true;
        QTest::newRow("dark, right to left") << true << true;
    }
    void stillLinePaints()
    {
        QFETCH(bool, dark);
        QFETCH(bool, rtl);
        setMotion(false);
        ThemeService::I().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        Host host;
        host.window.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        QVERIFY(host.show());
        QCOMPARE(host.line->size(), QSize(200, ProgressLine::kHeight));
        const QImage image = render(host.line);
        const QColor primary = AppColors::primary.color();
        // The primary colour at 15 % over white.
        const QColor track(qRound(255 + (primary.red() - 255) * 0.15), qRound(255 + (primary.green() - 255) * 0.15),
                           qRound(255 + (primary.blue() - 255) * 0.15));
        // The segment covers 18 to 78 from the start side.
        const auto at = [&](int fromStart, int y) { return image.pixelColor(rtl ? 199 - fromStart : fromStart, y); };
        for (int y = 0; y < ProgressLine::kHeight; ++y) {
            for (int x : {20, 48, 76})
                QVERIFY2(colorNear(at(x, y), primary, 3), qPrintable(QStringLiteral("segment at %1").arg(x)));
            for (int x : {0, 16, 80, 150, 199})
                QVERIFY2(colorNear(at(x, y), track, 3), qPrintable(QStringLiteral("track at %1").arg(x)));
        }
    }
};

QTEST_MAIN(TstProgressLine)
#include "tst_progress_line.moc"
