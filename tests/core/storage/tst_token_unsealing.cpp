// The token is unsealed once, not on every request, and still reads as it is stored: a new
// token is read afresh, and a token sealed under a key that has been replaced opens no more.
#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "core/storage/protector.h"
#include "tests/support/temp_store.h"

#include <QFile>
#include <QTest>

class TstTokenUnsealing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsWhatIsStored()
    {
        TempStore store;
        KvContainer& box = KvContainer::open(QString::fromLatin1(AppStorage::kContainer));
        QVERIFY(AppStorage::setToken(QStringLiteral("7:first")));
        QCOMPARE(AppStorage::token(), QStringLiteral("7:first"));
        const Json sealedFirst = *box.get(QStringLiteral("token"));

        QVERIFY(AppStorage::setToken(QStringLiteral("8:second")));
        QCOMPARE(AppStorage::token(), QStringLiteral("8:second"));
        box.set(QStringLiteral("token"), sealedFirst);
        QCOMPARE(AppStorage::token(), QStringLiteral("7:first"));

        // A new key: what the old one sealed is not the user's any more.
        Protector::forgetKey();
        QVERIFY(QFile::remove(Protector::keyFilePath()));
        QVERIFY(AppStorage::setToken(QStringLiteral("9:third")));
        QCOMPARE(AppStorage::token(), QStringLiteral("9:third"));
        box.set(QStringLiteral("token"), sealedFirst);
        QCOMPARE(AppStorage::token(), std::nullopt);
    }
};

QTEST_MAIN(TstTokenUnsealing)
#include "tst_token_unsealing.moc"
