// The invoice as read from invoices_get and a search row as read from invoices_search: amounts
// that exist only when the answer holds a value, flags only for the JSON true, the file name
// without a number; and the logo's address, which a path keeps on the service's own site.
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "features/invoices/model/invoice_logo.h"
#include "features/invoices/model/invoice_record.h"

#include <QtTest/QtTest>

// Turns small JSON answers into InvoiceRecord, InvoiceRow and logo addresses and compares what
// their accessors give, without a server. A slot with a _data partner runs once per row of that
// table, and its QFETCH names and types must match the columns declared there. read() parses the
// text and hands it to InvoiceRecord::from(), so a row can hold any JSON, even a top level that is
// no object. The texts and the language are set once in initTestCase(), and no test changes them
// afterwards.
class TstInvoiceRecord : public QObject {
    Q_OBJECT

    static InvoiceRecord read(const QString& json) { return InvoiceRecord::from(Json::parse(json.toStdString())); }

private Q_SLOTS:
    void initTestCase()
    {
        Translation::instance().setTables(TextTables::bundled());
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    void amountsOnlyWhenHeld_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("hasPaid");
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("hasDue");
        QTest::newRow("missing") << R"({"total": 10})" << false << 0.0 << false;
        QTest::newRow("null") << R"({"paid": null, "due": null})" << false << 0.0 << false;
        QTest::newRow("zero") << R"({"paid": 0, "due": 0})" << true << 0.0 << true;
        QTest::newRow("text") << R"({"paid": "12.5"})" << true << 12.5 << false;
        // A value that is there but can't be read as a number still counts as held and reads as 0:
        // both "abc" and {} fill their optional. Only a missing key or null leaves it empty.
        QTest::newRow("not a number") << R"({"paid": "abc", "due": {}})" << true << 0.0 << true;
        QTest::newRow("not an object") << R"([1, 2])" << false << 0.0 << false;
    }

    void amountsOnlyWhenHeld()
    {
        QFETCH(QString, answer);
        QFETCH(bool, hasPaid);
        QFETCH(double, paid);
        QFETCH(bool, hasDue);
        const InvoiceRecord r = read(answer);
        QCOMPARE(r.paid.has_value(), hasPaid);
        // Reading an empty optional is undefined, so the amount is compared only where one is
        // expected; the check above has already ended the test if none is held.
        if (hasPaid)
            QCOMPARE(*r.paid, paid);
        QCOMPARE(r.due.has_value(), hasDue);
    }

    void flagsOnlyForTrue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("set");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("false") << "false" << false;
        // 1 and "true" would pass a loose conversion to bool, and both must read as unset.
        QTest::newRow("one") << "1" << false;
        QTest::newRow("text true") << "\"true\"" << false;
        QTest::newRow("null") << "null" << false;
    }

    void flagsOnlyForTrue()
    {
        QFETCH(QString, value);
        QFETCH(bool, set);
        // arg() replaces both %1 marks with the same raw JSON, so one row tests both flags; this
        // is why the "text true" row brings its own quotes.
        const InvoiceRecord r = read(QStringLiteral(R"({"voided": %1, "can_manage": %1})").arg(value));
        QCOMPARE(r.voided, set);
        QCOMPARE(r.canManage, set);
        QVERIFY(!read(QStringLiteral("{}")).voided && !read(QStringLiteral("{}")).canManage);
    }

    void fileAndCustomerName_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("customer");
        QTest::newRow("numbered") << R"({"invoice_no": "INV-7", "bill_to": {"name": "Ada"}})" << "INV-7.pdf"
                                  << "Ada";
        QTest::newRow("no number") << R"({"bill_to": {}})" << "invoice.pdf" << "-";
        QTest::newRow("null number") << R"({"invoice_no": null, "bill_to": {"name": null}})" << "invoice.pdf" << "-";
        // A bill_to that is plain text has no name inside it, so the customer falls back too.
        QTest::newRow("empty number") << R"({"invoice_no": "", "bill_to": "Ada"})" << "invoice.pdf" << "-";
        QTest::newRow("number as a number") << R"({"invoice_no": 42})" << "42.pdf"
                                            << "-";
    }

    void fileAndCustomerName()
    {
        QFETCH(QString, answer);
        QFETCH(QString, file);
        QFETCH(QString, customer);
        const InvoiceRecord r = read(answer);
        QCOMPARE(r.fileName(), file);
        // The dash comes from the caller: billToName() returns its argument when there is no name.
        QCOMPARE(r.billToName(QStringLiteral("-")), customer);
    }

    void theDateOrADash()
    {
        // The time of day is dropped, and the English month name depends on the language set in
        // initTestCase().
        QCOMPARE(read(QStringLiteral(R"({"date": "2024-09-12 15:40:00"})")).dateText(), QStringLiteral("Sep 12, 2024"));
        QCOMPARE(read(QStringLiteral(R"({"date": "soon"})")).dateText(), QStringLiteral("—"));
        QCOMPARE(read(QStringLiteral("{}")).dateText(), QStringLiteral("—"));
    }

    void searchRowAmount_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<qint64>("id");
        QTest::newRow("as sent") << R"({"id": 9, "total": "150", "currency": "USD"})" << "150 USD" << qint64(9);
        // The id may come as text, "12" giving 12, and 150.5 is printed without a padded second
        // decimal.
        QTest::newRow("a number") << R"({"id": "12", "total": 150.5, "currency": "TRY"})" << "150.5 TRY" << qint64(12);
        // The blank between amount and currency stays when both are missing, so the result is one
        // space, not an empty text.
        QTest::newRow("neither") << R"({"label": "x"})" << " " << qint64(0);
    }

    void searchRowAmount()
    {
        QFETCH(QString, row);
        QFETCH(QString, amount);
        QFETCH(qint64, id);
        const InvoiceRow r = InvoiceRow::from(Json::parse(row.toStdString()));
        QCOMPARE(r.amount(), amount);
        QCOMPARE(r.id, id);
    }

    void logoAddress_data()
    {
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("address");
        const QString site = QStringLiteral("http://shop.test:8080");
        QTest::newRow("none") << "" << site << "";
        QTest::newRow("a path") << "/img/l.png" << site << "http://shop.test:8080/img/l.png";
        QTest::newRow("a path without its slash") << "uploads/l.png" << site << "http://shop.test:8080/uploads/l.png";
        QTest::newRow("a path that looks like a host") << "@x.example/l.png" << site
                                                       << "http://shop.test:8080/@x.example/l.png";
        // An address starting with two slashes names a host when resolved against a site, so they
        // are reduced to one and x.example becomes a folder.
        QTest::newRow("two slashes") << "//x.example/l.png" << site << "http://shop.test:8080/x.example/l.png";
        QTest::newRow("full https") << "https://cdn.test/l.png" << site << "https://cdn.test/l.png";
        QTest::newRow("full http") << "http://cdn.test/l.png" << site << "http://cdn.test/l.png";
        // Starting with "http" is not enough: the scheme itself has to be http or https, otherwise
        // the address is empty.
        QTest::newRow("http-like scheme") << "httpx://x.example/l.png" << site << "";
        QTest::newRow("no host") << "http:///l.png" << site << "";
        QTest::newRow("no site") << "/img/l.png" << "" << "";
    }

    void logoAddress()
    {
        QFETCH(QString, logo);
        QFETCH(QString, origin);
        QFETCH(QString, address);
        const QUrl url = InvoiceLogo::address(logo, origin);
        QCOMPARE(url.toString(), address);
        // Full addresses keep their own host and empty ones have none; the remaining rows are
        // paths, whose parsed host must be the shop's.
        if (!address.isEmpty() && !logo.startsWith(QLatin1String("http")))
            QCOMPARE(url.host(), QStringLiteral("shop.test"));
    }
};

QTEST_MAIN(TstInvoiceRecord)
#include "tst_invoice_record.moc"
