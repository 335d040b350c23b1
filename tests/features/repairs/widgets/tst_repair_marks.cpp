// The repair's small marks: the stored pattern's drawing (never mirrored) and the warranty
// length's text in the language of the moment.
#include "features/repairs/widgets/pattern_lock.h"
#include "features/repairs/widgets/pattern_painter.h"
#include "features/repairs/widgets/warranty_picker.h"
#include "tests/support/ui/page_test.h"
#include "ui/theme/app_colors.h"

#include <QApplication>
#include <QImage>
#include <QtTest/QtTest>

namespace {

// Paints the view into an image without showing it. DrawChildren alone leaves out the window
// background, so whatever the view does not paint stays white and cannot be taken for a touched
// dot.
QImage grab(PatternView& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Compares the nearest whole pixel with the primary colour by the summed distance of the three
// channels. Slight blending from smooth edges passes: 13 off in each channel makes 39, while 14 in
// each makes 42 and fails.
bool isPrimary(const QImage& image, QPointF at)
{
    const QColor c = image.pixelColor(at.toPoint());
    const QColor p = AppColors::primary;
    return std::abs(c.red() - p.red()) + std::abs(c.green() - p.green()) + std::abs(c.blue() - p.blue()) < 40;
}

} // namespace

class TstRepairMarks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }
    // Language and layout direction belong to the whole process, so both are put back after each
    // row; otherwise a German or right-to-left row would leak into the next one.
    void cleanup()
    {
        Translation::instance().setLanguage(QStringLiteral("en"));
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void patternViewKeepsTheDeviceOrder_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void patternViewKeepsTheDeviceOrder()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QApplication::setLayoutDirection(direction);
        // Dots 0 and 3 both lie in the left column. A mirrored drawing would colour 2 and 5
        // instead, which is why those two are checked as untouched.
        PatternView view(QStringLiteral("0,3"), 84);
        view.setLayoutDirection(direction);
        QCOMPARE(view.size(), QSize(84, 84));
        const QImage image = grab(view);
        const QSizeF side(84, 84);
        // Dot 0 is drawn touched at the top left, dot 2 (its mirror) untouched.
        QVERIFY(isPrimary(image, PatternPainter::centre(side, 0)));
        QVERIFY(isPrimary(image, PatternPainter::centre(side, 3)));
        QVERIFY(!isPrimary(image, PatternPainter::centre(side, 2)));
        QVERIFY(!isPrimary(image, PatternPainter::centre(side, 5)));
    }

    void patternViewFollowsANewValue()
    {
        PatternView view(QString(), 84);
        const QPointF c = PatternPainter::centre(QSizeF(84, 84), 8);
        QVERIFY(!isPrimary(grab(view), c));
        // The same view is painted again, so a drawing kept from the empty value would show here.
        view.setValue(QStringLiteral("8"));
        QVERIFY(isPrimary(grab(view), c));
        QCOMPARE(view.value(), QStringLiteral("8"));
    }

    void warrantyLabelNamesTheLength_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("a year") << 365 << "1 year"
                                << "1 Jahr";
        QTest::newRow("half a year") << 180 << "6 months"
                                     << "6 Monate";
        QTest::newRow("no own text for 0") << 0 << "0 days"
                                           << "0 Tage";
        QTest::newRow("other") << 45 << "45 days"
                               << "45 Tage";
        // One day past the year falls back to counting days, so the year's text belongs to exactly
        // 365 and is not a rounding.
        QTest::newRow("a year and a day") << 366 << "366 days"
                                          << "366 Tage";
    }
    void warrantyLabelNamesTheLength()
    {
        QFETCH(int, days);
        QFETCH(QString, english);
        QFETCH(QString, german);
        // The label is taken once, before the language changes, and must not hold finished text.
        const TextKey label = warrantyLabel(days);
        QCOMPARE(label.text(), english);
        // The key is read again in the new language.
        Translation::instance().setLanguage(QStringLiteral("de"));
        QCOMPARE(label.text(), german);
    }
};

QTEST_MAIN(TstRepairMarks)
#include "tst_repair_marks.moc"
