// In right to left only the icons that point somewhere mirror: a check mark, a plus, a clock or a
// status icon reads the same in both directions, an arrow or a chevron turns round.
#include "ui/theme/app_colors.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/icon_label.h"

#include <QApplication>
#include <QImage>
#include <QtTest>

class IconDirectionTest : public QObject {
    Q_OBJECT

private:
    static QImage render(QWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    void onlyDirectedIconsMirror_data()
    {
        QTest::addColumn<TvIcon>("icon");
        QTest::addColumn<bool>("mirrors");
        QTest::newRow("check") << AppIcons::checkBold << false;
        QTest::newRow("check circle") << AppIcons::checkCircle << false;
        QTest::newRow("wrench") << AppIcons::wrench << false;
        QTest::newRow("pending status") << AppIcons::status(QStringLiteral("pending")) << false;
        QTest::newRow("ready status") << AppIcons::status(QStringLiteral("ready")) << false;
        QTest::newRow("phone") << AppIcons::phone << false;
        QTest::newRow("arrow left") << AppIcons::arrowLeft << true;
        QTest::newRow("arrow right") << AppIcons::arrowRight << true;
        QTest::newRow("chevron") << AppIcons::caretRight << true;
        QTest::newRow("undo") << AppIcons::arrowUUpLeft << true;
        QTest::newRow("list bullets") << AppIcons::listNumbers << true;
        QTest::newRow("sign out") << AppIcons::signOut << true;
    }

    // The glyph itself, and the glyph in a widget of even room, where a mirrored placement
    // changes nothing: only the glyph's own mirroring can show.
    void onlyDirectedIconsMirror()
    {
        QFETCH(TvIcon, icon);
        QFETCH(bool, mirrors);

        const QImage ltr = icon.pixmap(32, Qt::black, Qt::LeftToRight).toImage();
        QVERIFY2(ltr != ltr.mirrored(true, false), "the sample glyph must not be symmetric");
        const QImage rtl = icon.pixmap(32, Qt::black, Qt::RightToLeft).toImage();
        QCOMPARE(rtl, mirrors ? ltr.mirrored(true, false) : ltr);

        IconLabel label(icon, 32, AppColors::ink);
        label.setFixedSize(40, 40);
        const QImage upright = render(label);
        label.setLayoutDirection(Qt::RightToLeft);
        QCOMPARE(render(label), mirrors ? upright.mirrored(true, false) : upright);
    }
};

QTEST_MAIN(IconDirectionTest)
#include "tst_icon_direction.moc"
