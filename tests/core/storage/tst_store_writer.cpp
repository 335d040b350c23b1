// Writes made later by the store's writer thread: what lands is the container's latest state,
// byte for byte what the container holds, private, with its backup and nothing left over; a write
// made at once is never overtaken by an older one still waiting; a failed write is made good by
// the next; and what still waits when the program ends is written before it goes.
#include "core/api/api_cache.h"
#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "tests/support/temp_store.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>

namespace {

const QString kCache = QString::fromLatin1(AppStorage::kCacheContainer);

KvContainer& cache()
{
    return KvContainer::open(kCache);
}

// What the container holds, as the whole object would print.
QByteArray printed(const KvContainer& box)
{
    const std::string text = box.data().dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

int modeOf(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// The child: writes later, many times, and ends the program without waiting for the writer.
int laterWriter(int count)
{
    AppStorage::init();
    for (int i = 0; i < count; ++i)
        cache().edit([i](KvContainer::Edit& e) { e.set(QStringLiteral("n"), i); }, KvContainer::Write::Later);
    return 0;
}

} // namespace

class TstStoreWriter : public QObject {
    Q_OBJECT

    std::unique_ptr<TempStore> store_;

private Q_SLOTS:
    void init() { store_ = std::make_unique<TempStore>(); }
    void cleanup() { store_.reset(); }

    void laterWritesLandAsTheContainerHoldsThem_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value"); // JSON text, or raw bytes of a string when not JSON
        QTest::newRow("text") << "a" << QByteArray(R"("plain")");
        QTest::newRow("float stays a float") << "f" << QByteArray("12.0");
        QTest::newRow("nested, order kept") << "n" << QByteArray(R"({"z":[1,{"y":null}],"a":true})");
        QTest::newRow("key to escape") << "quote\"and\\slash\u00e9" << QByteArray(R"("x")");
        QTest::newRow("text to escape") << "t" << QByteArray("\"line\\nbreak \\\"quoted\\\" \\u0001\"");
        QTest::newRow("broken UTF-8 in a text") << "b" << QByteArray("\xff\xfe broken");
    }
    void laterWritesLandAsTheContainerHoldsThem()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        std::optional<Json> parsed;
        try {
            parsed = Json::parse(value.toStdString());
        } catch (const std::exception&) {
            parsed = Json(value.toStdString());
        }
        cache().set(QStringLiteral("first"), 1);
        cache().edit(
            [&](KvContainer::Edit& e) {
                e.set(key, *parsed);
                e.set(QStringLiteral("first"), 2); // changed again: one entry, in its first place
                e.set(QStringLiteral("gone"), 3);
                e.remove(QStringLiteral("gone"));
            },
            KvContainer::Write::Later);
        const QByteArray expected = printed(cache());

        TempStore::restart(); // reads the files again once what waits has been written
        QCOMPARE(TempStore::read(TempStore::mainFile(kCache)), expected);
        QCOMPARE(TempStore::read(TempStore::backupFile(kCache)), expected);
        QCOMPARE(cache().keys(), (QStringList{QStringLiteral("first"), key}));
        QCOMPARE(cache().get(QStringLiteral("first"))->get<int>(), 2);
        QCOMPARE(modeOf(TempStore::mainFile(kCache)), 0600);
        QCOMPARE(modeOf(TempStore::backupFile(kCache)), 0600);
        const QStringList files = QDir(QFileInfo(TempStore::mainFile(kCache)).absolutePath())
                                      .entryList({kCache + QStringLiteral(".json*")}, QDir::Files | QDir::Hidden);
        QCOMPARE(files, (QStringList{kCache + QStringLiteral(".json"), kCache + QStringLiteral(".json.bak")}));
    }

    void aWriteMadeNowIsNeverOvertaken()
    {
        // Large enough that the earlier write is often still under way when the next one starts.
        const std::string big(4'000'000, 'x');
        for (int round = 0; round < 8; ++round) {
            cache().edit(
                [&](KvContainer::Edit& e) {
                    e.set(QStringLiteral("big"), big);
                    e.set(QStringLiteral("round"), -round);
                },
                KvContainer::Write::Later);
            QVERIFY(cache().set(QStringLiteral("round"), round));
            const Json main = Json::parse(TempStore::read(TempStore::mainFile(kCache)).toStdString());
            QCOMPARE(main.at("round").get<int>(), round);
            TempStore::restart();
            QCOMPARE(cache().get(QStringLiteral("round"))->get<int>(), round);
        }
    }

    void aFailedLaterWriteIsMadeGoodByTheNext()
    {
        cache().set(QStringLiteral("first"), 1);
        // A folder where the file should be makes the write fail.
        QVERIFY(QFile::remove(TempStore::mainFile(kCache)));
        QVERIFY(QDir().mkpath(TempStore::mainFile(kCache)));
        cache().edit([](KvContainer::Edit& e) { e.set(QStringLiteral("second"), 2); }, KvContainer::Write::Later);
        TempStore::restart();
        // The backup still holds the last state that was written whole, and was read back.
        QCOMPARE(TempStore::read(TempStore::backupFile(kCache)), QByteArray(R"({"first":1})"));
        QCOMPARE(cache().keys(), QStringList{QStringLiteral("first")});

        QVERIFY(QDir(TempStore::mainFile(kCache)).removeRecursively());
        cache().edit([](KvContainer::Edit& e) { e.set(QStringLiteral("third"), 3); }, KvContainer::Write::Later);
        TempStore::restart();
        QCOMPARE(cache().keys(), (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
        QCOMPARE(TempStore::read(TempStore::backupFile(kCache)), TempStore::read(TempStore::mainFile(kCache)));
    }

    void theCacheIsWrittenOffTheCallersThreadAndKept()
    {
        const Json answer{{"data", Json::array({Json{{"c_id", 7}, {"name", "\u0639\u0644\u064a"}}})}};
        ApiCache::write(QStringLiteral("k1"), answer);
        ApiCache::writeText(QStringLiteral("k2"), " {\"kept\" : [1, 2.5]} ");
        TempStore::restart();
        QVERIFY(ApiCache::read(QStringLiteral("k1")) == answer);
        QVERIFY(ApiCache::read(QStringLiteral("k2")) == Json::parse(R"({"kept":[1,2.5]})"));
        QCOMPARE(modeOf(TempStore::mainFile(kCache)), 0600);
    }

    void whatWaitsIsWrittenBeforeTheProgramEnds()
    {
        constexpr int kWrites = 200;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--later"), QString::number(kWrites)});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        TempStore::restart();
        QCOMPARE(cache().get(QStringLiteral("n"))->get<int>(), kWrites - 1);
        QCOMPARE(TempStore::read(TempStore::backupFile(kCache)), TempStore::read(TempStore::mainFile(kCache)));
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--later") == 0)
        return laterWriter(QByteArray(argv[2]).toInt());
    QCoreApplication app(argc, argv);
    TstStoreWriter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store_writer.moc"
