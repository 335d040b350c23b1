// A change of the button's size eases over the look's 280 ms, from the size it had: the box does
// not jump to its new height and width, unless animations are off.
#include "tests/support/ui/kit_a_fixture.h"

#include "ui/kit/buttons/app_button.h"

#include <QHBoxLayout>
#include <QTest>

class TstAppButtonSize : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kitSetUp(); }
    void cleanup() { setMotion(false); }

    void sizeEases_data()
    {
        QTest::addColumn<bool>("motion");
        QTest::addColumn<bool>("fromSmall");
        QTest::newRow("to small") << true << false;
        QTest::newRow("to the regular size") << true << true;
        QTest::newRow("to small, animations off") << false << false;
        QTest::newRow("to the regular size, animations off") << false << true;
    }

    void sizeEases()
    {
        QFETCH(bool, motion);
        QFETCH(bool, fromSmall);
        setMotion(motion);
        QWidget host;
        auto* row = new QHBoxLayout(&host);
        auto* button = new AppButton(QStringLiteral("Send link"), [] {});
        button->setSmall(fromSmall);
        row->addWidget(button);
        row->addStretch(1);
        host.resize(400, 80);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QSize before = button->size();
        QCOMPARE(before.height(), fromSmall ? AppButton::kSmallHeight : AppButton::kHeight);

        QElapsedTimer clock;
        clock.start();
        button->setSmall(!fromSmall);
        QApplication::processEvents();
        const int toHeight = fromSmall ? AppButton::kHeight : AppButton::kSmallHeight;
        if (!motion) {
            QCOMPARE(button->height(), toHeight);
            QVERIFY(button->width() != before.width());
            return;
        }
        // Right after the change the box still has (about) its old height.
        if (clock.elapsed() < 50)
            QVERIFY2(std::abs(button->height() - before.height()) <= 2, qPrintable(QString::number(button->height())));
        QTRY_COMPARE_WITH_TIMEOUT(button->height(), toHeight, 3000);
        // It got there no sooner than the ease takes.
        QVERIFY2(clock.elapsed() >= AppButton::kLookMs - 30, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(button->size(), button->sizeHint());
        QVERIFY(button->width() != before.width());
    }
};

QTEST_MAIN(TstAppButtonSize)
#include "tst_app_button_size.moc"
