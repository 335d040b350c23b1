// The status chip's colour, icon and name, and the pay method picker's choices.

#include "tests/support/ui/kit_c_fixture.h"

#include "ui/kit/fields/pay_method_picker.h"
#include "ui/kit/views/status_chip.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The chip's selected look is its primary fill: read it off the picture.
bool looksSelected(QAbstractButton* chip)
{
    // Draws the chip into a picture and reads one pixel in the middle of its width, three rows
    // down, where the fill shows above the label. The test therefore relies on the painted look
    // and needs no accessor for the selected state.
    const QImage img = chip->grab().toImage();
    return img.pixelColor(img.width() / 2, 3).rgb() == AppColors::primary.color().rgb();
}

} // namespace

// Both widgets are checked from outside, by what they report and what they paint. The texts are
// loaded once; a test that turns the layout direction relies on cleanup() to turn it back.
class StatusPayTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Only two statuses get a name here. The tests with "lost", "pending" and "delivered" rely
        // on theirs being absent.
        kitc::setUp({{QStringLiteral("status.awaiting"), QStringLiteral("Awaiting customer approval")},
                     {QStringLiteral("status.ready"), QStringLiteral("Ready")},
                     {QStringLiteral("pay_method.title"), QStringLiteral("Payment method")},
                     {QStringLiteral("pay_method.cash"), QStringLiteral("Cash")},
                     {QStringLiteral("pay_method.card"), QStringLiteral("Card")},
                     {QStringLiteral("pay_method.transfer"), QStringLiteral("Transfer")}});
    }
    void cleanup() { kitc::setRtl(false); }

    void chipNamesAndColours_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        // Colours are written as 0xAARRGGBB, the form rgba() returns, so a leading FF means fully
        // opaque.
        QTest::addColumn<quint32>("light");
        QTest::newRow("awaiting") << QStringLiteral("awaiting") << QStringLiteral("Awaiting customer approval")
                                  << quint32(0xFFD97706);
        QTest::newRow("ready") << QStringLiteral("ready") << QStringLiteral("Ready") << quint32(0xFF4F46E5);
        // No language has the key: the lookup hands back the key itself.
        QTest::newRow("unknown") << QStringLiteral("lost") << QStringLiteral("status.lost") << AppColors::muted.light();
    }
    void chipNamesAndColours()
    {
        QFETCH(QString, status);
        QFETCH(QString, text);
        QFETCH(quint32, light);
        StatusChip chip(status);
        QCOMPARE(chip.text(), text);
        QCOMPARE(chip.color().rgba(), light);
        // The expected fill is the chip's own colour at a tenth of its opacity. Building it
        // through QColor gives it the same rounding of 0.10 to a whole alpha step as a colour made
        // that way in the chip.
        QColor fill = QColor::fromRgba(light);
        fill.setAlphaF(0.10f);
        QCOMPARE(chip.fillColor().rgba(), fill.rgba());
    }

    void chipLabelReplacesTheName()
    {
        StatusChip chip(QStringLiteral("ready"), QStringLiteral("Done"), true);
        QCOMPARE(chip.text(), QStringLiteral("Done"));
        // Same status and label as the first chip, so the last argument alone accounts for the
        // difference in size.
        StatusChip normal(QStringLiteral("ready"), QStringLiteral("Done"), false);
        QVERIFY(chip.sizeHint().height() < normal.sizeHint().height());
        QVERIFY(chip.sizeHint().width() < normal.sizeHint().width());
    }

    void chipMovesItsFillOnAStatusChange()
    {
        // Motion has to be on, or there would be no moment between the old fill and the new one to
        // look at.
        kitc::MotionOn motion;
        StatusChip chip(QStringLiteral("pending"));
        chip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chip));
        // Taken before the change, as the starting point the fill must have left after the wait.
        const QColor before = chip.fillColor();
        chip.setStatus(QStringLiteral("delivered"));
        // The name and icon change at once; the fill is on its way.
        QCOMPARE(chip.text(), QStringLiteral("status.delivered"));
        QCOMPARE(chip.color().rgba(), AppColors::status(QStringLiteral("delivered")).color().rgba());
        // Long enough for the fill to leave its old colour and short enough for it not to have
        // arrived. If the move ended within 60 ms, the fill would have the new colour's red, green
        // and blue, and the second check below would fail.
        QTest::qWait(60);
        QVERIFY(chip.fillColor() != before);
        QVERIFY(chip.fillColor().rgb() != chip.color().rgb());
        // The outline settles at a quarter of the new colour's opacity; reaching that exact value
        // shows that the move has ended.
        QTRY_COMPARE_WITH_TIMEOUT(chip.outlineColor().rgba(),
                                  AppColors::status(QStringLiteral("delivered")).withOpacity(0.25).rgba(), 2000);
    }

    void pickerSelectsOnlyAKnownValue_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<QString>("selected");
        // No value and an unknown value end alike, with nothing selected. The empty text in the
        // second column stands for that, since it equals none of the keys.
        QTest::newRow("none") << std::optional<QString>() << QString();
        QTest::newRow("unknown key") << std::optional<QString>(QStringLiteral("cheque")) << QString();
        QTest::newRow("card") << std::optional<QString>(QStringLiteral("card")) << QStringLiteral("card");
    }
    void pickerSelectsOnlyAKnownValue()
    {
        QFETCH(std::optional<QString>, value);
        QFETCH(QString, selected);
        PayMethodPicker picker(value);
        picker.resize(400, picker.heightForWidth(400));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // Goes through all the methods and not only the expected one, so a second chip that is
        // wrongly selected fails too.
        for (const PayMethod& m : PayMethodPicker::methods()) {
            const QString key = QString::fromLatin1(m.key);
            QCOMPARE(looksSelected(picker.chip(key)), key == selected);
        }
    }

    void tapsReportEveryKeyAndKeepNoChoice()
    {
        PayMethodPicker picker(QStringLiteral("cash"));
        QSignalSpy changed(&picker, &PayMethodPicker::changed);
        picker.resize(400, picker.heightForWidth(400));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // This chip is already the selected one, and tapping it must still be reported: the picker
        // doesn't filter out repeats.
        QTest::mouseClick(picker.chip(QStringLiteral("cash")), Qt::LeftButton);
        QTest::mouseClick(picker.chip(QStringLiteral("transfer")), Qt::LeftButton);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("cash"));
        QCOMPARE(changed.at(1).at(0).toString(), QStringLiteral("transfer"));
        // The owner has not set the new value: cash stays the one shown.
        QVERIFY(looksSelected(picker.chip(QStringLiteral("cash"))));
        // The picker only tells its owner about a tap; the look follows the value it was given, so
        // "transfer" stays unselected.
        QVERIFY(!looksSelected(picker.chip(QStringLiteral("transfer"))));
        QCOMPARE(picker.chip(QStringLiteral("cash"))->text(), QStringLiteral("Cash"));
    }

    void chipsRunFromTheRightInArabic()
    {
        // Set before the picker is built and laid out, so the chips are placed for this direction
        // from the start.
        kitc::setRtl(true);
        PayMethodPicker picker;
        picker.resize(400, picker.heightForWidth(400));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QAbstractButton* cash = picker.chip(QStringLiteral("cash"));
        QAbstractButton* card = picker.chip(QStringLiteral("card"));
        // QRect::right() is left + width - 1, so a chip that touches the edge of a 400 pixel
        // picker ends at 399.
        QCOMPARE(cash->geometry().right(), picker.width() - 1);
        QVERIFY(card->geometry().right() < cash->geometry().left());
    }

    void chipsWrapWhenNarrow()
    {
        PayMethodPicker picker;
        const int oneRow = picker.heightForWidth(400);
        // Wide enough for the "transfer" chip and 10 pixels more, which leaves no room for a
        // second chip beside it. The picker has to grow in height, and heightForWidth() can tell
        // so without the widget being shown.
        const int narrow = picker.chip(QStringLiteral("transfer"))->sizeHint().width() + 10;
        QVERIFY(picker.heightForWidth(narrow) > oneRow);
    }
};

QTEST_MAIN(StatusPayTest)
#include "tst_status_pay.moc"
