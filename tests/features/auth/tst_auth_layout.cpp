// The brand panel of the wide sign-in frame keeps 36 pixels on the left and 28 on the right in
// both directions, whether the frame is made in one direction or shown after a switch.
#include "features/auth/auth_layout.h"
#include "tests/support/ui/page_test.h"

#include <QApplication>
#include <QtTest/QtTest>

class TstAuthLayout : public QObject {
    Q_OBJECT

    static void setDirection(bool rtl)
    {
        Translation::instance().setLanguage(QLatin1String(rtl ? "ar" : "en"));
        QApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }
    void cleanup() { setDirection(false); }

    void brandPanelSpacingStays_data()
    {
        QTest::addColumn<bool>("madeRtl");
        QTest::addColumn<bool>("shownRtl");
        QTest::newRow("left to right") << false << false;
        QTest::newRow("right to left") << true << true;
        QTest::newRow("made left to right, shown right to left") << false << true;
        QTest::newRow("made right to left, shown left to right") << true << false;
    }

    void brandPanelSpacingStays()
    {
        QFETCH(bool, madeRtl);
        QFETCH(bool, shownRtl);
        setDirection(madeRtl);
        AuthLayout frame(new QWidget, false, 440);
        frame.resize(1280, 760);
        setDirection(shownRtl);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QTest::qWait(20);
        QWidget* panel = frame.brandPanel();
        QVERIFY(panel);
        const QPair<int, int> room = page_test::sideRoom(panel);
        QCOMPARE(room.first, 36);
        QCOMPARE(room.second, 28);
    }
};

QTEST_MAIN(TstAuthLayout)
#include "tst_auth_layout.moc"
