// The customers' road on the real window, in English: Customers from the sidebar, a name typed
// into the search, the customer's file, the Owes card, Receive payment, an amount typed, Record
// payment, and the lower balance the account then shows.

#include "tests/support/display/real_app.h"

using namespace display;

class TstRoadCustomers : public QObject {
    Q_OBJECT

    RealApp app_;

private Q_SLOTS:
    void initTestCase() { ROAD_START(app_, {.systemLanguage = QStringLiteral("en")}); }

    void aPaymentFromTheCustomersFile()
    {
        QRect entry, search, list, card, receive, amount, record, owed;
        ROAD_CHECK(app_, app_.resize(QSize(1280, 900)));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("/customers")), &entry));
        QVERIFY(app_.click(entry.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("customersList")), &list));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("QLineEdit")), &search));
        QVERIFY(app_.click(search.center()));
        QVERIFY(app_.type(QStringLiteral("Mustafa")));
        app_.shot(QStringLiteral("customers-search-en.png"));
        // The rows are painted: the first row is opened until the search has narrowed the list
        // to the customer (a file opened before that is left again).
        ROAD_CHECK(app_, waitFor([&] {
                       if (app_.find(QStringLiteral("customerDetail")).visible) {
                           if (app_.texts().contains(QStringLiteral("Mustafa Şahin")))
                               return QString();
                           QRect back;
                           if (app_.shown(QStringLiteral("pageBack"), &back).isEmpty())
                               app_.click(back.center());
                           return QStringLiteral("another customer's file");
                       }
                       if (app_.shown(QStringLiteral("customersList"), &list).isEmpty())
                           app_.click(QPoint(list.center().x(), list.top() + 37));
                       return QStringLiteral("no file yet");
                   }));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("accountCard")), &card));
        ROAD_CHECK(app_,
                   app_.texts().contains(QStringLiteral("₺475.75 + $40")) ? QString() : QStringLiteral("no balance"));
        app_.shot(QStringLiteral("customer-file-en.png"));
        QVERIFY(app_.click(card.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("receive")), &receive));
        QVERIFY(app_.click(receive.center()));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("payAmount")), &amount));
        QVERIFY(app_.click(amount.center() + QPoint(0, amount.height() / 4)));
        QVERIFY(app_.key(QStringLiteral("ctrl+a")));
        QVERIFY(app_.type(QStringLiteral("100")));
        app_.shot(QStringLiteral("pay-sheet-en.png"));
        ROAD_CHECK(app_, app_.settled(Find::name(QStringLiteral("recordPayment")), &record));
        QVERIFY(app_.click(record.center()));
        ROAD_CHECK(app_, waitFor([&] {
                       return app_.find(QStringLiteral("paySheet")).found ? QStringLiteral("the sheet stays")
                                                                          : QString();
                   }));
        ROAD_CHECK(app_, app_.settled(Find::text(QStringLiteral("₺375.75 + $40")), &owed));
        app_.shot(QStringLiteral("debt-account-en.png"));
    }
};

QTEST_GUILESS_MAIN(TstRoadCustomers)
#include "tst_road_customers.moc"
