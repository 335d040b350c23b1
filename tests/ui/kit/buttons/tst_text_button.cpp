// The flat text button's own geometry and painting: its size with and without an icon, the
// icon leading the label in both directions, and the pill's colour and strength.

#include "ui/kit/buttons/text_button.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_fonts.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

constexpr TvIcon kIcon = TvIcon::regular(0xE270);

QImage render(TextButton& button, const QColor& background)
{
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(background);
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// How many pixels of columns [from, to) differ from the background.
int inkIn(const QImage& image, int from, int to)
{
    const QRgb background = image.pixel(0, 0);
    int ink = 0;
    for (int x = from; x < to; ++x)
        for (int y = 0; y < image.height(); ++y)
            ink += image.pixel(x, y) != background;
    return ink;
}

} // namespace

class TextButtonTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(AppFonts::ensureLoaded()); }

    void sizeHint_data()
    {
        QTest::addColumn<bool>("withIcon");
        QTest::addColumn<int>("padding");
        QTest::addColumn<bool>("bold");
        QTest::newRow("label") << false << TextButton::kPadding << false;
        QTest::newRow("bold label") << false << TextButton::kPadding << true;
        QTest::newRow("wide padding") << false << 16 << false;
        QTest::newRow("icon and label") << true << TextButton::kPadding << false;
    }
    void sizeHint()
    {
        QFETCH(bool, withIcon);
        QFETCH(int, padding);
        QFETCH(bool, bold);
        TextButton button(QStringLiteral("Manage branches"), AppColors::primary);
        const QSize before = button.sizeHint();
        if (withIcon)
            button.setGlyph(kIcon);
        if (bold)
            button.setWeight(QFont::Bold);
        button.setHorizontalPadding(padding);

        const QFontMetricsF fm(button.labelFont());
        const int label = int(std::ceil(fm.horizontalAdvance(button.text())));
        const int icon = withIcon ? TextButton::kIconSize + TextButton::kIconGap : 0;
        QCOMPARE(button.sizeHint(), QSize(2 * padding + icon + label, TextButton::kHeight));
        if (bold)
            QVERIFY(button.sizeHint().width() > before.width());
    }

    // The icon sits in the leading padding's edge and the gap after it stays clear, on the
    // left in left-to-right and on the right in right-to-left.
    void iconLeads_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("ltr") << Qt::LeftToRight;
        QTest::newRow("rtl") << Qt::RightToLeft;
    }
    void iconLeads()
    {
        QFETCH(Qt::LayoutDirection, direction);
        TextButton button(QStringLiteral("Manage"), AppColors::primary);
        button.setGlyph(kIcon);
        button.setLayoutDirection(direction);
        button.resize(button.sizeHint());
        const QImage image = render(button, Qt::white);

        const int w = image.width();
        const int p = TextButton::kPadding;
        const int iconEnd = p + TextButton::kIconSize;
        const int gapFrom = iconEnd + 2;
        const int gapTo = p + TextButton::kIconSize + TextButton::kIconGap - 2;
        const bool ltr = direction == Qt::LeftToRight;
        const int icon = ltr ? inkIn(image, p, iconEnd) : inkIn(image, w - iconEnd, w - p);
        const int gap = ltr ? inkIn(image, gapFrom, gapTo) : inkIn(image, w - gapTo, w - gapFrom);
        QVERIFY(icon > 0);
        QCOMPARE(gap, 0);
        QCOMPARE(inkIn(image, 0, p - 1) + inkIn(image, w - p + 1, w), 0);
    }

    // No pill at rest; a faint one in the fill colour (not the label's) when focused, a
    // stronger one while pressed. States: 0 at rest, 1 focused, 2 pressed.
    void pill_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<qreal>("opacity");
        QTest::newRow("rest") << 0 << 0.0;
        QTest::newRow("focused") << 1 << 0.08;
        QTest::newRow("pressed") << 2 << 0.12;
    }
    void pill()
    {
        QFETCH(int, state);
        QFETCH(qreal, opacity);
        QWidget window;
        auto* button = new TextButton(QStringLiteral("Later"), AppColors::muted, &window);
        button->setFillColor(AppColors::primary);
        button->resize(button->sizeHint());
        window.show();
        if (state == 1) {
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            button->setFocus();
            QVERIFY(button->hasFocus());
        }
        button->setDown(state == 2);
        const QImage image = render(*button, Qt::white);

        const QColor fill = AppColors::primary.withOpacity(opacity);
        const qreal a = fill.alpha() / 255.0;
        const auto blend = [a](int c) { return 255 * (1 - a) + c * a; };
        // Between the start of the pill and the label: only the pill paints there.
        const QColor seen = image.pixelColor(TextButton::kHeight / 2, 3);
        QVERIFY2(std::abs(seen.red() - blend(fill.red())) <= 1 && std::abs(seen.green() - blend(fill.green())) <= 1
                     && std::abs(seen.blue() - blend(fill.blue())) <= 1,
                 qPrintable(seen.name()));
    }
};

QTEST_MAIN(TextButtonTest)
#include "tst_text_button.moc"
