// A sale at the counter on the real window, in English, as the owner: Sales from the sidebar, a
// barcode typed with real keys and Enter, F9, "Complete sale", the sale-done sheet, "New sale",
// and the next barcode going straight into the code box.

#include "tests/support/display/real_app.h"

using namespace display;

class TstRoadSale : public QObject {
    Q_OBJECT

    RealApp app_;

    QString cartCountIs(const QString& n)
    {
        const Widget count = app_.find(QStringLiteral("cartCount"));
        return count.visible && count.text == n ? QString()
                                                : QStringLiteral("the cart counts \"%1\", not %2").arg(count.text, n);
    }

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {.systemLanguage = "en"}); }

    void scanCheckOutAndStartOver()
    {
        ROAD_CHECK(app_, waitFor([&] { return app_.shellOnScreen(false); }));
        QRect entry, code, complete, done, next;
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/sales")), &entry));
        QVERIFY(app_.click(entry.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("posCode")), &code));
        QVERIFY(app_.click(code.center()));
        QVERIFY(app_.type(QStringLiteral("8690001000011")));
        QVERIFY(app_.key(QStringLiteral("Return")));
        ROAD_CHECK(app_, waitFor([&] { return cartCountIs(QStringLiteral("1")); }));
        app_.shot(QStringLiteral("sale-counter-en.png"));

        QVERIFY(app_.key(QStringLiteral("F9")));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("checkoutComplete")), &complete));
        app_.shot(QStringLiteral("sale-checkout-en.png"));
        QVERIFY(app_.click(complete.center()));
        // The demo store does not print by itself: the sheet comes without the print dialog.
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("saleDoneSheet")), &done));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("doneNewSale")), &next));
        app_.shot(QStringLiteral("sale-done-en.png"));
        QVERIFY(app_.click(next.center()));
        ROAD_CHECK(app_, waitFor([&] {
                       return app_.find(QStringLiteral("saleDoneSheet")).visible ? QStringLiteral("the sheet is open")
                                                                                 : QString();
                   }));
        // The cursor is back in the code box: the next code goes in without a click.
        QVERIFY(app_.type(QStringLiteral("SCR-A52")));
        QVERIFY(app_.key(QStringLiteral("Return")));
        ROAD_CHECK(app_, waitFor([&] { return cartCountIs(QStringLiteral("1")); }));

        app_.closeWindow();
        QVERIFY2(app_.waitForExit(), "tolvaren did not exit after its window was closed");
        QCOMPARE(app_.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TstRoadSale)
#include "tst_road_sale.moc"
