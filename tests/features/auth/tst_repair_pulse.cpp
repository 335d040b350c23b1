// The sign-in drawing moves only while it is seen: hidden or minimised it stops where it stands and
// goes on when seen again; its still layers, painted once, give the picture painted whole.
#include "features/auth/repair_pulse.h"
#include "tests/support/temp_store.h"

#include <QImage>
#include <QPainter>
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

} // namespace

class TstRepairPulse : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void movesOnlyWhileSeen_data()
    {
        QTest::addColumn<bool>("minimise");
        QTest::newRow("hidden") << false;
        QTest::newRow("window minimised") << true;
    }

    void movesOnlyWhileSeen()
    {
        QFETCH(bool, minimise);
        TempStore store; // decorative motion on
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

        // The picture of the cached still layers and the moving ones, against the whole painted at once.
        pulse->resize(pulse->sizeHint());
        QImage shown(pulse->size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        pulse->render(&shown, QPoint(), QRegion(), QWidget::RenderFlags()); // without the window's background
        QImage whole(pulse->size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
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
