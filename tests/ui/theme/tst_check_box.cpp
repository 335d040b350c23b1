// A check box under the application's theme: checked, its filled box carries a light tick, and
// partly checked a light dash, in both directions; unchecked, an empty box.
#include "tests/support/ui/paint_probe.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QStyleOptionButton>
#include <QtTest>

// Renders a themed check box into an image without showing a window and counts the pixels inside
// its indicator that match the fill and the light mark. The style itself is asked where the
// indicator lies, so the same count works in both layout directions. The theme is applied once to
// the application before any box is built.
class CheckBoxTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void markInsideTheBox_data()
    {
        QTest::addColumn<Qt::CheckState>("state");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<bool>("filled");
        QTest::newRow("checked") << Qt::Checked << Qt::LeftToRight << true;
        QTest::newRow("checked, right to left") << Qt::Checked << Qt::RightToLeft << true;
        QTest::newRow("partly checked") << Qt::PartiallyChecked << Qt::LeftToRight << true;
        QTest::newRow("unchecked") << Qt::Unchecked << Qt::LeftToRight << false;
    }

    // Inside the box, away from its rounded corners: the fill and the light mark drawn on it.
    void markInsideTheBox()
    {
        QFETCH(Qt::CheckState, state);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(bool, filled);

        QCheckBox box;
        box.setTristate(state == Qt::PartiallyChecked);
        box.setCheckState(state);
        box.setLayoutDirection(direction);
        box.resize(40, 30);
        // A widget that was never shown hasn't been polished yet, and the style should have set it
        // up before it is measured and drawn.
        box.ensurePolished();

        QStyleOptionButton option;
        // Copies the box's rectangle and direction, so it has to follow resize and
        // setLayoutDirection.
        option.initFrom(&box);
        const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
        QCOMPARE(indicator.size(), QSize(AppTheme::kCheckboxBox, AppTheme::kCheckboxBox));

        QImage image(box.size(), QImage::Format_ARGB32);
        image.fill(AppColors::darkFixed.color());
        // DrawChildren alone leaves out the window background, so the dark fill stays wherever the
        // box paints nothing.
        box.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

        const int inset = AppTheme::kCheckboxRadius + 1;
        int fill = 0;
        int light = 0;
        for (int y = indicator.top() + inset; y <= indicator.bottom() - inset; ++y) {
            for (int x = indicator.left() + inset; x <= indicator.right() - inset; ++x) {
                const QColor c = image.pixelColor(x, y);
                // Each match adds 1. White gets the wider tolerance, since the edges of a thin
                // mark blend with the fill.
                fill += colorNear(c, AppColors::primary.color(), 12);
                light += colorNear(c, AppColors::white.color(), 80);
            }
        }
        if (filled) {
            QVERIFY2(fill > 20, "the box is filled");
            QVERIFY2(light >= 4, "a light mark sits on the fill");
        } else {
            // An empty box allows no match at all, so a single stray pixel fails.
            QCOMPARE(fill, 0);
            QCOMPARE(light, 0);
        }
    }
};

QTEST_MAIN(CheckBoxTest)
#include "tst_check_box.moc"
