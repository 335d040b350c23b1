// The id a page opens from its route's argument: one rule for every page that shows one record.
#include "core/state/route_args.h"

#include <QtTest/QtTest>

#include <climits>

class TstRouteArgs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pageId_data()
    {
        // Held as JSON text and parsed in the test, so a row can tell the number 12 from the
        // quoted text "12", which gives 0.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<qint64>("id");
        const qint64 any = std::numeric_limits<qint64>::max();
        QTest::newRow("a whole number") << "12" << any << qint64(12);
        QTest::newRow("cut towards zero") << "12.7" << any << qint64(12);
        QTest::newRow("absent") << "null" << any << qint64(0);
        QTest::newRow("zero") << "0" << any << qint64(0);
        QTest::newRow("negative") << "-3" << any << qint64(0);
        // Cutting comes before the test for a positive id: 0.9 becomes 0, which means no id.
        QTest::newRow("below one") << "0.9" << any << qint64(0);
        QTest::newRow("a text") << "\"12\"" << any << qint64(0);
        QTest::newRow("a map") << R"({"id":12})" << any << qint64(0);
        QTest::newRow("the largest id") << "9223372036854775807" << any << any;
        // A number too large for qint64 is held at the largest qint64, which this row's max still
        // allows.
        QTest::newRow("past the 64-bit range") << "1e30" << any << any;
        QTest::newRow("within an int page") << "2147483647" << qint64(INT_MAX) << qint64(INT_MAX);
        // One above INT_MAX gives 0; an id over the page's max is refused, not lowered to it.
        QTest::newRow("past an int page") << "2147483648" << qint64(INT_MAX) << qint64(0);
    }
    void pageId()
    {
        QFETCH(QString, argument);
        QFETCH(qint64, max);
        QFETCH(qint64, id);
        QCOMPARE(RouteArgs::pageId(Json::parse(argument.toStdString()), max), id);
    }
};

QTEST_MAIN(TstRouteArgs)
#include "tst_route_args.moc"
