// The sign-in drawing moves only while it is seen: hidden or minimised it stops where it stands and
// goes on when seen again; its still layers, painted once, give the picture painted whole. It
// paints opaquely over a kept picture of what lies under it: on screen it must look as the
// drawing painted over the real sign-in frame, also after the frame has changed under it.
#include "features/auth/auth_layout.h"
#include "features/auth/repair_pulse.h"
#include "tests/support/temp_store.h"
#include "tests/support/ui/page_test.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

namespace {

int largestDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return most;
}

// What the window shows on screen (its backing store), not a fresh rendering of its widgets.
QImage onScreen(QWidget* window)
{
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

bool entranceOver(const QWidget* window)
{
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (w->graphicsEffect())
            return false;
    return true;
}

void setDirection(bool rtl)
{
    Translation::instance().setLanguage(QLatin1String(rtl ? "ar" : "en"));
    QApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    QCoreApplication::processEvents();
}

} // namespace

class TstRepairPulse : public QObject {
    Q_OBJECT

    TempStore store_; // decorative motion on

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(true); }
    void cleanup()
    {
        setDirection(false);
        ThemeService::I().setMode(QStringLiteral("light"));
        AppTheme::apply(*qApp);
        if (!Motion::on())
            Motion::toggle();
    }

    // The frame changes under the drawing, running or stopped; what is on screen afterwards is the
    // drawing painted over what the frame now shows there, not over a picture kept from before.
    void looksAsPaintedOverTheFrame_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("running");
        QTest::newRow("as first shown") << QString() << true;
        for (const bool running : {true, false}) {
            const char* how = running ? "running" : "stopped";
            QTest::addRow("dark theme, %s", how) << QStringLiteral("dark") << running;
            QTest::addRow("right to left, %s", how) << QStringLiteral("rtl") << running;
            QTest::addRow("window resized, %s", how) << QStringLiteral("resize") << running;
            QTest::addRow("moved inside its panel, %s", how) << QStringLiteral("move") << running;
        }
    }

    void looksAsPaintedOverTheFrame()
    {
        QFETCH(QString, change);
        QFETCH(bool, running);
        AuthLayout frame(new QWidget, false, 440);
        frame.resize(1280, 720);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QTRY_VERIFY(entranceOver(&frame));
        auto* pulse = frame.findChild<RepairPulse*>();
        QVERIFY(pulse);
        QTRY_VERIFY(pulse->isRunning());
        QTRY_VERIFY(pulse->progress() > 0.05);
        const QPoint shownAt = pulse->mapTo(&frame, QPoint(0, 0));
        const qint64 firstPicture = pulse->stillPicture().cacheKey();
        if (!running) {
            Motion::toggle(); // stops it where it stands
            QVERIFY(!pulse->isRunning());
        }

        if (change == QLatin1String("dark")) {
            ThemeService::I().setMode(QStringLiteral("dark"));
            AppTheme::apply(*qApp);
        } else if (change == QLatin1String("rtl")) {
            setDirection(true);
        } else if (change == QLatin1String("resize")) {
            frame.resize(1000, 800);
        } else if (change == QLatin1String("move")) {
            // Room taken from below the drawing and given above it: only the drawing moves.
            auto* column = static_cast<QBoxLayout*>(frame.brandPanel()->layout());
            const int at = column->indexOf(pulse);
            column->itemAt(at - 1)->spacerItem()->changeSize(0, 41);
            column->itemAt(at + 1)->spacerItem()->changeSize(0, 1);
            column->invalidate();
        }
        QTRY_VERIFY(entranceOver(&frame));
        if (running) {
            // Frames after the change: each repaints only a few small parts of the drawing.
            const qreal from = pulse->progress();
            QTRY_VERIFY(std::abs(pulse->progress() - from) > 0.05);
            Motion::toggle();
            QVERIFY(!pulse->isRunning());
        }
        QTest::qWait(50);
        if (!change.isEmpty()) {
            QVERIFY(pulse->stillPicture().cacheKey() != firstPicture);
            if (change != QLatin1String("dark"))
                QVERIFY(pulse->mapTo(&frame, QPoint(0, 0)) != shownAt);
        }
        const qreal at = pulse->progress();
        const QRect area(pulse->mapTo(&frame, QPoint(0, 0)), pulse->size());
        const QImage shown = onScreen(&frame).copy(area);

        // The same place with the drawing out of the way, and the drawing painted over it.
        QSizePolicy keep = pulse->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        pulse->setSizePolicy(keep);
        pulse->hide();
        QTest::qWait(50);
        QCOMPARE(QRect(pulse->mapTo(&frame, QPoint(0, 0)), pulse->size()), area);
        QImage expected = onScreen(&frame).copy(area);
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::Antialiasing);
            const QSizeF drawing(210 * 1.25, 210);
            p.translate((pulse->width() - drawing.width()) / 2, (pulse->height() - drawing.height()) / 2);
            RepairPulse::paintPulse(p, drawing, at);
        }
        const int differs = largestDifference(shown, expected);
        QVERIFY2(differs <= 2, qPrintable(QStringLiteral("differs by %1").arg(differs)));
    }

    // A dot at the far side of its orbit keeps its whole halo inside the widget: nothing is
    // painted in the first or last column, so no glow ends in a straight cut.
    void theHalosStayInsideTheWidget_data()
    {
        QTest::addColumn<qreal>("t");
        QTest::newRow("a dot at the end side") << 0.0;
        QTest::newRow("a dot at the start side") << 0.5;
        QTest::newRow("between") << 0.25;
    }

    void theHalosStayInsideTheWidget()
    {
        QFETCH(qreal, t);
        const QSize size = RepairPulse(210).sizeHint();
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            const QSizeF area(210 * 1.25, 210);
            p.translate((size.width() - area.width()) / 2, (size.height() - area.height()) / 2);
            RepairPulse::paintPulse(p, area, t);
        }
        for (const int x : {0, size.width() - 1})
            for (int y = 0; y < size.height(); ++y)
                QVERIFY2(qAlpha(image.pixel(x, y)) == 0, qPrintable(QStringLiteral("painted at %1,%2").arg(x).arg(y)));
    }

    void movesOnlyWhileSeen_data()
    {
        QTest::addColumn<bool>("minimise");
        QTest::newRow("hidden") << false;
        QTest::newRow("window minimised") << true;
    }

    void movesOnlyWhileSeen()
    {
        QFETCH(bool, minimise);
        QWidget window;
        auto* pulse = new RepairPulse(210);
        (new QVBoxLayout(&window))->addWidget(pulse);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(pulse->isRunning());
        QTRY_VERIFY(pulse->progress() > 0);

        if (minimise)
            window.showMinimized();
        else
            pulse->hide();
        QTRY_VERIFY(!pulse->isRunning());
        const qreal at = pulse->progress();
        QTest::qWait(80);
        QCOMPARE(pulse->progress(), at);

        // The picture of the cached still layers and the moving ones, against the whole painted at once
        // over what lies under the drawing here: the window's plain background.
        pulse->resize(pulse->sizeHint());
        QImage shown(pulse->size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        pulse->render(&shown, QPoint(), QRegion(), QWidget::RenderFlags()); // the drawing alone
        QImage whole(pulse->size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(window.palette().color(QPalette::Window));
        {
            QPainter p(&whole);
            p.setRenderHint(QPainter::Antialiasing);
            const QSizeF area(210 * 1.25, 210);
            p.translate((pulse->width() - area.width()) / 2, (pulse->height() - area.height()) / 2);
            RepairPulse::paintPulse(p, area, at);
        }
        QVERIFY(largestDifference(shown, whole) <= 2);

        if (minimise)
            window.showNormal();
        else
            pulse->show();
        QTRY_VERIFY(pulse->isRunning());
        QTRY_VERIFY(pulse->progress() != at);
    }
};

QTEST_MAIN(TstRepairPulse)
#include "tst_repair_pulse.moc"
