// A widget's shadow shows exactly while the widget does, also when the widget is hidden or shown
// before its window first appears (a card hidden while a page is built).
#include "tests/support/ui/kit_a_fixture.h"

#include "ui/kit/paint/shadow_caster.h"
#include "ui/theme/app_shadows.h"

#include <QTest>
#include <QVBoxLayout>

class TstShadowFollows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kitSetUp(); }

    void theShadowFollowsTheWidget_data()
    {
        QTest::addColumn<bool>("beforeShown");
        QTest::addColumn<bool>("visible");
        QTest::newRow("hidden before the window shows") << true << false;
        QTest::newRow("shown again before the window shows") << true << true;
        QTest::newRow("hidden on screen") << false << false;
    }

    void theShadowFollowsTheWidget()
    {
        QFETCH(bool, beforeShown);
        QFETCH(bool, visible);
        QWidget window;
        window.setAutoFillBackground(true);
        // The layout belongs to the window, so adding the card makes it the window's child, and it
        // is deleted with the window.
        auto* column = new QVBoxLayout(&window);
        auto* card = new QWidget;
        card->setFixedSize(120, 60);
        column->addWidget(card);
        auto* caster = new ShadowCaster(card, &AppShadows::soft, 12);
        // Always hides first, so the `visible` rows test a hide followed by a show and not a card
        // that was never touched.
        const auto flip = [&] {
            card->setVisible(false);
            if (visible)
                card->setVisible(true);
        };
        if (beforeShown)
            flip();
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Runs only once the window is exposed, so the card is really on screen when it is hidden.
        if (!beforeShown)
            flip();
        // isVisible() is false for a child of a window not yet shown, so both checks wait until
        // the end. The card is checked first: the caster's result means something only if the card
        // itself is right.
        QCOMPARE(card->isVisible(), visible);
        QCOMPARE(caster->isVisible(), visible);
    }
};

QTEST_MAIN(TstShadowFollows)
#include "tst_shadow_follows.moc"
