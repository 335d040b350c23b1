// How the service is told a day and a period.
#include "core/utils/date_range.h"

#include <QtTest>

class TstDateRange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dayText_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("text");
        QTest::newRow("month and day padded") << QDate(2025, 3, 7) << "2025-03-07";
        QTest::newRow("two digits each") << QDate(2024, 12, 31) << "2024-12-31";
        // The year takes as many digits as it has, so 987 stays three digits long, while month and
        // day are padded to two.
        QTest::newRow("the year is not padded") << QDate(987, 1, 2) << "987-01-02";
    }
    void dayText()
    {
        QFETCH(QDate, day);
        QFETCH(QString, text);
        // The leading :: reaches the free function, which this slot of the same name would
        // otherwise hide.
        QCOMPARE(::dayText(day), text);
    }

    void aPeriodIsWrittenAfterWhatTheQueryHolds()
    {
        // The dump is compared as text, so the order of the members counts as well as their
        // values.
        Json query = Json{{"page", 1}, {"status", "ready"}};
        writeDayRange(query, DateRange{QDate(2025, 3, 7), QDate(2025, 4, 1)});
        QCOMPARE(QString::fromStdString(query.dump()),
                 QStringLiteral(R"({"page":1,"status":"ready","from":"2025-03-07","to":"2025-04-01"})"));
    }
};

QTEST_GUILESS_MAIN(TstDateRange)
#include "tst_date_range.moc"
