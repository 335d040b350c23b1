// The write ids: their form, and that ids made back to back differ.
#include "core/utils/request_id.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest/QtTest>

#include <chrono>

class TstRequestId : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formAndClock()
    {
        using namespace std::chrono;
        const qint64 before = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
        const QString id = makeRequestId(u'a');
        const qint64 after = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
        QVERIFY2(QRegularExpression(QStringLiteral("^a[0-9a-z]{11,16}$")).match(id).hasMatch(), qPrintable(id));
        // The time part has as many digits as the clock's base-36 form; what follows is the
        // random number, below 2^30.
        const int timeDigits = int(QString::number(before, 36).size());
        QCOMPARE(int(QString::number(after, 36).size()), timeDigits);
        bool ok = false;
        const qint64 micros = id.mid(1, timeDigits).toLongLong(&ok, 36);
        QVERIFY(ok);
        QVERIFY(micros >= before && micros <= after);
        const qint64 random = id.mid(1 + timeDigits).toLongLong(&ok, 36);
        QVERIFY(ok);
        QVERIFY(random >= 0 && random < (qint64(1) << 30));
        QVERIFY(makeRequestId(u'p').startsWith(u'p'));
    }
    void backToBackIdsDiffer()
    {
        QSet<QString> seen;
        for (int i = 0; i < 2000; ++i)
            seen.insert(makeRequestId(u'a'));
        QCOMPARE(seen.size(), 2000);
    }
};

QTEST_GUILESS_MAIN(TstRequestId)
#include "tst_request_id.moc"
