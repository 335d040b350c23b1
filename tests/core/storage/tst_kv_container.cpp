/*
 * Drives a KvContainer through its public calls and checks both what it answers and what lies on
 * disk in its main and backup files. Each test runs inside a new TempStore. Most tests write, then
 * damage or block a file, call TempStore::restart() so that the container is read from disk again,
 * and compare keys and values. Damage has to come before the restart, since until then the
 * container answers from memory.
 */
#include "core/storage/kv_container.h"
#include "tests/support/temp_store.h"

#include <QDir>
#include <QTest>

#include <memory>

class KvContainerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempStore> store_;

    static KvContainer& box() { return KvContainer::open(QStringLiteral("tolvaren")); }

private Q_SLOTS:
    void init() { store_ = std::make_unique<TempStore>(); }
    // The old TempStore must be gone before the next one is built; left to the assignment in
    // init(), it would be destroyed only after its successor was constructed.
    void cleanup() { store_.reset(); }

    void writesMainAndBackupInDocuments()
    {
        QVERIFY(box().set(QStringLiteral("a"), 1));
        QVERIFY(box().filePath().startsWith(QDir::homePath() + QStringLiteral("/Documents/")));
        const Json main = Json::parse(TempStore::read(box().filePath()).toStdString());
        const Json backup = Json::parse(TempStore::read(box().backupPath()).toStdString());
        QCOMPARE(main.dump(), std::string(R"({"a":1})"));
        QCOMPARE(backup.dump(), main.dump());
    }

    void keysKeepTheirOrderAcrossRestart()
    {
        const QStringList order{QStringLiteral("zeta"), QStringLiteral("alpha"), QStringLiteral("mid"),
                                QStringLiteral("beta")};
        for (const QString& key : order)
            box().set(key, key.toStdString());
        // Changing a value leaves its key in place and removing one closes the gap: zeta, alpha,
        // mid, beta becomes zeta, alpha, beta. Sorted keys would come back as alpha, beta, zeta.
        box().set(QStringLiteral("alpha"), 12.0);
        box().remove(QStringLiteral("mid"));
        TempStore::restart();
        QCOMPARE(box().keys(), (QStringList{QStringLiteral("zeta"), QStringLiteral("alpha"), QStringLiteral("beta")}));
        // 12.0 stays a float, not the integer 12.
        QVERIFY(box().get(QStringLiteral("alpha"))->is_number_float());
    }

    void unreadableMainIsRestoredFromBackup_data()
    {
        QTest::addColumn<QByteArray>("main");
        // A null array, which the test tells from the empty one below with isNull(), means the
        // file is deleted instead of written with no bytes.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("broken json") << QByteArray(R"({"token": "x", )");
        QTest::newRow("not an object") << QByteArray(R"([1, 2, 3])");
        // The length is given because the first byte is zero, where the constructor would
        // otherwise stop and yield an empty array.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe{", 4);
        // Reading it whole would overflow the stack on the first copy of the value.
        QTest::newRow("nested too deeply")
            << QByteArray("{\"x\":") + QByteArray(100'000, '[') + QByteArray(100'000, ']') + "}";
        // With the object around them, 512 arrays make 513 levels. The text is valid JSON, so only
        // a depth limit can refuse it.
        QTest::newRow("nested just too deeply")
            << QByteArray("{\"x\":") + QByteArray(512, '[') + QByteArray(512, ']') + "}";
    }
    void unreadableMainIsRestoredFromBackup()
    {
        QFETCH(QByteArray, main);
        box().set(QStringLiteral("kept"), "yes");
        box().set(QStringLiteral("second"), 2);
        const QByteArray good = TempStore::read(box().filePath());
        if (main.isNull())
            QVERIFY(QFile::remove(box().filePath()));
        else
            TempStore::write(box().filePath(), main);

        TempStore::restart();
        QCOMPARE(box().keys(), (QStringList{QStringLiteral("kept"), QStringLiteral("second")}));
        QCOMPARE(box().get(QStringLiteral("kept"))->get<std::string>(), std::string("yes"));
        // The backup was written back as the main file.
        QCOMPARE(TempStore::read(box().filePath()), good);
    }

    void bothUnreadableGiveAnEmptyStoreThatStillWrites()
    {
        box().set(QStringLiteral("token"), "sealed");
        TempStore::write(box().filePath(), "garbage");
        TempStore::write(box().backupPath(), "{\"half\":");
        TempStore::restart();
        QVERIFY(box().keys().isEmpty());
        QVERIFY(!box().get(QStringLiteral("token")));

        QVERIFY(box().set(QStringLiteral("fresh"), true));
        TempStore::restart();
        QCOMPARE(box().keys(), QStringList{QStringLiteral("fresh")});
    }

    void failedWriteKeepsMemoryAndNextWriteStoresAll()
    {
        box().set(QStringLiteral("first"), 1);
        // A folder where the file should be makes the atomic write fail.
        QVERIFY(QFile::remove(box().filePath()));
        QVERIFY(QDir().mkpath(box().filePath()));
        QVERIFY(!box().set(QStringLiteral("second"), 2));
        QCOMPARE(box().get(QStringLiteral("second"))->get<int>(), 2);
        // The backup still holds the last state that was written whole.
        QCOMPARE(TempStore::read(box().backupPath()), QByteArray(R"({"first":1})"));

        QVERIFY(QDir(box().filePath()).removeRecursively());
        // Only the third key is set here, yet the second must reach the disk too: a write stores
        // the whole container, not just the changed key.
        QVERIFY(box().set(QStringLiteral("third"), 3));
        TempStore::restart();
        QCOMPARE(box().keys(),
                 (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
    }

    void containersAreSeparateFiles()
    {
        KvContainer& cache = KvContainer::open(QStringLiteral("tolvaren_cache"));
        cache.set(QStringLiteral("k"), "v");
        box().set(QStringLiteral("k"), "main");
        // Both containers hold the same key by now, so shared storage would show up below as a
        // lost value in the other one.
        cache.clear();
        TempStore::restart();
        QVERIFY(cache.keys().isEmpty());
        QCOMPARE(box().get(QStringLiteral("k"))->get<std::string>(), std::string("main"));
        QVERIFY(cache.filePath() != box().filePath());
    }
};

QTEST_GUILESS_MAIN(KvContainerTest)
#include "tst_kv_container.moc"
