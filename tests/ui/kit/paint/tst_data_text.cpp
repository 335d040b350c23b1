// Data painted in a line of either direction reads as it does in its own: a Latin problem in an
// Arabic row, an Arabic name in an English one, a phone in both. Only its place follows the screen.
#include "ui/kit/paint/data_text.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_text_styles.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

QImage paintIn(const QString& text, int width, Qt::LayoutDirection screen, Qt::Alignment align, Qt::LayoutDirection own)
{
    QImage image(width, 28, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(AppTextStyles::font(TextRole::bodyMedium));
    p.setPen(Qt::black);
    // The painter's own direction is the screen's, as a delegate's is.
    p.setLayoutDirection(screen);
    paintDataText(p, QRectF(0, 0, width, 28), text, screen, align, own);
    return image;
}

} // namespace

class TstDataText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    void readsAsInItsOwnDirection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Qt::LayoutDirection>("native");
        QTest::addColumn<Qt::LayoutDirection>("own");
        QTest::addColumn<int>("width");
        QTest::newRow("latin problem cut")
            << "SSD upgrade and Windows reinstall" << Qt::LeftToRight << Qt::LayoutDirectionAuto << 130;
        QTest::newRow("latin ending in a sign") << "Cars &" << Qt::LeftToRight << Qt::LayoutDirectionAuto << 200;
        QTest::newRow("latin whole") << "Cars & motorbikes" << Qt::LeftToRight << Qt::LayoutDirectionAuto << 300;
        QTest::newRow("arabic name cut") << QStringLiteral("تغيير الشاشة وإعادة تثبيت النظام بالكامل")
                                         << Qt::RightToLeft << Qt::LayoutDirectionAuto << 120;
        QTest::newRow("phone") << "+33 6 12 34 56 78" << Qt::LeftToRight << Qt::LeftToRight << 300;
        QTest::newRow("code") << "KD-24041/2" << Qt::LeftToRight << Qt::LeftToRight << 200;
    }

    // At the start of a screen of the other direction the text is pixel for pixel the one drawn
    // at the end of a screen of its own: same order, same cut, only placed by the screen.
    void readsAsInItsOwnDirection()
    {
        QFETCH(QString, text);
        QFETCH(Qt::LayoutDirection, native);
        QFETCH(Qt::LayoutDirection, own);
        QFETCH(int, width);
        const Qt::LayoutDirection other = native == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight;

        const QImage inOwn = paintIn(text, width, native, Qt::AlignTrailing, own);
        const QImage inOther = paintIn(text, width, other, Qt::AlignLeading, own);
        QVERIFY(inOwn != paintIn(QString(), width, native, Qt::AlignTrailing, own));
        QCOMPARE(inOther, inOwn);
    }

    // The start of the box is the screen's start: data in the other direction is not pushed to
    // the far end of its column.
    void sitsAtTheScreensStart_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("screen");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }

    void sitsAtTheScreensStart()
    {
        QFETCH(Qt::LayoutDirection, screen);
        const QImage image = paintIn(QStringLiteral("Kestrel"), 300, screen, Qt::AlignLeading, Qt::LayoutDirectionAuto);
        int first = image.width();
        int last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        QVERIFY(last >= 0);
        if (screen == Qt::LeftToRight)
            QVERIFY2(first < 10, qPrintable(QString::number(first)));
        else
            QVERIFY2(last > image.width() - 10, qPrintable(QString::number(last)));
    }
};

QTEST_MAIN(TstDataText)
#include "tst_data_text.moc"
