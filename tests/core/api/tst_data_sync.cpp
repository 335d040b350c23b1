/*
 * Checks that change reports close together give one tick after a quiet time, that excluded
 * endpoints have no part in it, and that listeners end with their owner. A recording listener
 * notes when each tick comes, on a clock restarted before each case, and the cases compare that
 * with the time of a report. DataSync is shared by all cases, so each one waits until nothing is
 * pending before it ends.
 */
#include "core/api/data_sync.h"
#include "core/data/data_sync_state.h"

#include <QElapsedTimer>
#include <QList>
#include <QTest>

#include <memory>

class DataSyncTest : public QObject {
    Q_OBJECT

    QElapsedTimer clock_;
    QList<qint64> ticks_;
    Subscription recorder_;

    // Long enough for a pending tick to have fired.
    void settle() { QTest::qWait(DataSync::kQuietMs + 100); }

private Q_SLOTS:
    // Every case waits for its own tick, so none leaves a timer running for the next.
    void init()
    {
        ticks_.clear();
        clock_.start();
        recorder_ = DataSync::listen([this] { ticks_.append(clock_.elapsed()); });
    }
    void cleanup() { recorder_.cancel(); }

    void burstGivesOneTickAfterTheLast()
    {
        const int before = DataSync::tick().get();
        qint64 last = 0;
        // The 100 ms gaps have to stay shorter than kQuietMs, or an earlier report would give a
        // tick of its own.
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                QTest::qWait(100);
            last = clock_.elapsed();
            DataSync::changed(QStringLiteral("repairs_create"));
        }
        QVERIFY(DataSync::pending());
        QTRY_COMPARE_WITH_TIMEOUT(ticks_.size(), 1, 2000);
        QVERIFY(!DataSync::pending());
        // One more quiet time passes, so that a second tick would show up in the count.
        settle();
        QCOMPARE(ticks_.size(), 1);
        QCOMPARE(DataSync::tick().get(), before + 1);
        const qint64 delay = ticks_.first() - last;
        QVERIFY2(delay >= DataSync::kQuietMs && delay < DataSync::kQuietMs + 250, qPrintable(QString::number(delay)));
    }

    void excludedEndpointsNeitherTickNorExtend()
    {
        QCOMPARE(DataSync::excludedEndpoints().size(), 11);
        DataSync::changed(QStringLiteral("customers_update"));
        const qint64 counted = clock_.elapsed();
        // If the excluded reports restarted the wait, the tick would come at least kQuietMs + 150
        // ms after the counted one, beyond the kQuietMs + 120 allowed below.
        QTest::qWait(150);
        for (const QString& endpoint : DataSync::excludedEndpoints())
            DataSync::changed(endpoint);
        QTRY_COMPARE_WITH_TIMEOUT(ticks_.size(), 1, 2000);
        const qint64 delay = ticks_.first() - counted;
        QVERIFY2(delay < DataSync::kQuietMs + 120, qPrintable(QString::number(delay)));
        // This time nothing is pending, so it checks that excluded endpoints do not start a tick
        // either.
        for (const QString& endpoint : DataSync::excludedEndpoints())
            DataSync::changed(endpoint);
        QVERIFY(!DataSync::pending());
        settle();
        QCOMPARE(ticks_.size(), 1);
    }

    void listenersEndWithTheirOwner()
    {
        int page = 0;
        int plain = 0;
        int early = 0;
        auto owner = std::make_unique<QObject>();
        DataSyncState state(owner.get(), [&page] { ++page; });
        Subscription sub = DataSync::listen([&plain] { ++plain; });
        {
            // A page state that goes before its page object.
            DataSyncState gone(owner.get(), [&early] { ++early; });
        }

        DataSync::changed(QStringLiteral("sales_create"));
        QTRY_COMPARE_WITH_TIMEOUT(ticks_.size(), 1, 2000);
        QCOMPARE(page, 1);
        QCOMPARE(plain, 1);
        QCOMPARE(early, 0);

        // The recorder goes on listening, so its second entry proves that a tick came while page
        // and plain stayed at 1.
        owner.reset();
        sub.cancel();
        DataSync::changed(QStringLiteral("sales_create"));
        QTRY_COMPARE_WITH_TIMEOUT(ticks_.size(), 2, 2000);
        QCOMPARE(page, 1);
        QCOMPARE(plain, 1);
    }
};

QTEST_GUILESS_MAIN(DataSyncTest)
#include "tst_data_sync.moc"
