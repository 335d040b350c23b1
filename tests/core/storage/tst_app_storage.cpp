/*
 * Checks what the app keeps on disk: sealed tokens and their key file, the start language, drafts
 * that expire, hidden announcements, file permissions, and what a sign-out removes. The tests
 * write through AppStorage and look at the raw values through box(), or plant raw values there and
 * read them back through AppStorage. Where it matters that a value was really stored,
 * TempStore::restart() stands between the write and the read. init() sets up a new TempStore
 * before AppStorage::init(), and the tests rely on that order.
 */
#include "core/storage/app_storage.h"
#include "core/storage/draft_slot.h"
#include "core/storage/kv_container.h"
#include "core/storage/protector.h"
#include "tests/support/temp_store.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <sodium.h>
#include <sys/stat.h>

#include <memory>

namespace {

// Opens the container that AppStorage keeps its values in, so a test can see the stored form of a
// value or plant one that the setters would never write.
KvContainer& box()
{
    return KvContainer::open(QStringLiteral("tolvaren"));
}

// A value sealed the same way but under another key, as another user or machine would store it.
QString sealedUnderForeignKey(const QByteArray& plain)
{
    // sodium_init() returns 1 when the library is already set up, so only a negative result is a
    // failure.
    if (sodium_init() < 0)
        return {};
    // The key is random and is gone when the function returns, so nothing can open the result
    // afterwards.
    unsigned char key[crypto_secretbox_KEYBYTES];
    randombytes_buf(key, sizeof key);
    // The layout is nonce, then authentication tag, then encrypted bytes. For "abc" that is 24 +
    // 16 + 3 = 43 bytes before Base64.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(bytes, crypto_secretbox_NONCEBYTES);
    // Writes the tag and the encrypted bytes just behind the nonce, and reads the nonce from the
    // front of the same buffer, which therefore has to be filled first.
    crypto_secretbox_easy(bytes + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()), (unsigned long long)plain.size(),
                          bytes, key);
    return QString::fromLatin1(out.toBase64());
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, so a row starts with its own TempStore
// and does not see what another row stored.
class AppStorageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempStore> store_;

private Q_SLOTS:
    void init()
    {
        store_ = std::make_unique<TempStore>();
        AppStorage::init();
    }
    void cleanup() { store_.reset(); }

    void tokensNeverReachTheFilesInClear()
    {
        AppStorage::setToken(QStringLiteral("abc"));
        AppStorage::setOwnerToken(QStringLiteral("owner-xyz"));
        // The temporary string lives to the end of the statement, long enough for the QByteArray
        // to copy its bytes. The stored Base64 text is kept so that it can be looked for in the
        // files.
        const QByteArray sealedToken = box().get(QStringLiteral("token"))->get<std::string>().c_str();
        const QByteArray sealedOwner = box().get(QStringLiteral("owner_token"))->get<std::string>().c_str();
        QVERIFY(!QByteArray::fromBase64(sealedToken).contains("abc"));
        QVERIFY(!QByteArray::fromBase64(sealedOwner).contains("owner-xyz"));
        for (const QString& path : {TempStore::mainFile(), TempStore::backupFile()}) {
            QByteArray bytes = TempStore::read(path);
            // Both sealed values must be in the file first; otherwise the checks below would also
            // pass on an empty or outdated file.
            QVERIFY2(bytes.contains(sealedToken) && bytes.contains(sealedOwner), qPrintable(path));
            // Base64 may spell "abc" by chance; only text outside the sealed values counts.
            bytes.replace(sealedToken, "").replace(sealedOwner, "");
            QVERIFY2(!bytes.contains("abc"), qPrintable(path));
            QVERIFY2(!bytes.contains("owner-xyz"), qPrintable(path));
        }
        TempStore::restart();
        QCOMPARE(AppStorage::token(), std::optional<QString>(QStringLiteral("abc")));
        QCOMPARE(AppStorage::ownerToken(), std::optional<QString>(QStringLiteral("owner-xyz")));
        // A fresh nonce each time: the same token never gives the same stored text twice.
        const auto first = box().get(QStringLiteral("token"));
        AppStorage::setToken(QStringLiteral("abc"));
        // Compares the stored texts, not the tokens: sealing "abc" twice must give two different
        // values.
        QVERIFY(*first != *box().get(QStringLiteral("token")));
    }

    void unopenableTokenReadsAsAbsent_data()
    {
        QTest::addColumn<Json>("stored");
        AppStorage::setToken(QStringLiteral("abc"));
        const QString good = QString::fromStdString(box().get(QStringLiteral("token"))->get<std::string>());
        QByteArray flipped = QByteArray::fromBase64(good.toLatin1());
        // Changes one bit and keeps the length and the Base64 form valid, so the value cannot be
        // refused for its shape alone.
        flipped[flipped.size() - 1] = char(flipped.back() ^ 0x01);

        QTest::newRow("other key") << Json(sealedUnderForeignKey("abc").toStdString());
        QTest::newRow("one bit changed") << Json(flipped.toBase64().toStdString());
        // Twenty Base64 characters decode to 15 bytes, fewer than the 24 of the nonce.
        QTest::newRow("truncated") << Json(good.left(20).toStdString());
        QTest::newRow("not base64") << Json("ab$c!*");
        QTest::newRow("plain token") << Json("abc");
        QTest::newRow("empty") << Json("");
        QTest::newRow("not text") << Json(42);
    }
    void unopenableTokenReadsAsAbsent()
    {
        QFETCH(Json, stored);
        // Written past the setters, which would seal the value. Both tokens get the same content,
        // since both readers must treat it as absent.
        box().set(QStringLiteral("token"), stored);
        box().set(QStringLiteral("owner_token"), stored);
        TempStore::restart();
        QVERIFY(!AppStorage::token());
        QVERIFY(!AppStorage::ownerToken());
    }

    void keyFileIsPrivateAndOutsideDocuments()
    {
        AppStorage::setToken(QStringLiteral("abc"));
        const QString path = Protector::keyFilePath();
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // The mask leaves the permission bits: reading and writing for the owner, nothing for
        // group or others.
        QCOMPARE(int(info.st_mode & 0777), 0600);
        // The file holds the bare key with nothing around it, so its size alone tells a damaged
        // file from a whole one.
        QCOMPARE(qint64(info.st_size), qint64(crypto_secretbox_KEYBYTES));
        QVERIFY(!QFileInfo(path).absoluteFilePath().startsWith(QFileInfo(TempStore::mainFile()).absolutePath()));
        // No temporary copy of the key stays beside it.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(path).fileName()});
    }

    void damagedKeyFileIsReplaced()
    {
        AppStorage::setToken(QStringLiteral("abc"));
        // Five bytes cannot be a key. The stored token was sealed under the lost key, so it reads
        // as absent; the next setToken() must work with a new key that is still there after a
        // restart.
        TempStore::write(Protector::keyFilePath(), "short");
        TempStore::restart();
        QVERIFY(!AppStorage::token());
        AppStorage::setToken(QStringLiteral("def"));
        TempStore::restart();
        QCOMPARE(AppStorage::token(), std::optional<QString>(QStringLiteral("def")));
    }

    void ownerTokenNoneRemovesTheKey()
    {
        AppStorage::setOwnerToken(QStringLiteral("owner"));
        AppStorage::setOwnerToken(std::nullopt);
        // None deletes the entry instead of storing a null, so the key itself must be gone from
        // the container.
        QVERIFY(!box().contains(QStringLiteral("owner_token")));
        QVERIFY(!AppStorage::ownerToken());
    }

    void startLanguage_data()
    {
        QTest::addColumn<Json>("stored");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("expected");
        // A supported stored language comes first, then the language part of the system name, then
        // Arabic. Stored "es" is not supported: with "fr_FR" the result is "fr", and with "es_ES"
        // both steps fail and leave "ar".
        QTest::newRow("stored wins") << Json("de") << QStringLiteral("fr_FR") << QStringLiteral("de");
        QTest::newRow("unsupported stored, French system")
            << Json("es") << QStringLiteral("fr_FR") << QStringLiteral("fr");
        QTest::newRow("unsupported stored, Spanish system")
            << Json("es") << QStringLiteral("es_ES") << QStringLiteral("ar");
        // A null Json stands for nothing stored; the test then leaves the entry out altogether.
        QTest::newRow("nothing stored, Turkish system") << Json() << QStringLiteral("tr_TR") << QStringLiteral("tr");
        QTest::newRow("bare system code") << Json() << QStringLiteral("en") << QStringLiteral("en");
        QTest::newRow("stored not text") << Json(3) << QStringLiteral("de_AT") << QStringLiteral("de");
        QTest::newRow("C locale") << Json() << QStringLiteral("C") << QStringLiteral("ar");
    }
    void startLanguage()
    {
        QFETCH(Json, stored);
        QFETCH(QString, system);
        QFETCH(QString, expected);
        std::optional<QString> text;
        // A stored value that is not text counts as no stored language, so the number 3 leaves the
        // choice to "de_AT".
        if (stored.is_string())
            text = QString::fromStdString(stored.get<std::string>());
        QCOMPARE(AppStorage::resolveLocale(text, system), expected);
        if (!stored.is_null())
            box().set(QStringLiteral("locale"), stored);
        // locale() takes no system name and uses that of the machine running the test. The
        // expected value is therefore worked out from the same name and not taken from the row.
        QCOMPARE(AppStorage::locale(), AppStorage::resolveLocale(text, QLocale::system().name()));
    }

    void draftLife_data()
    {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("kept");
        QTest::newRow("just saved") << qint64(0) << true;
        // The limit itself still counts as alive: 259,200,000 ms is kept and 259,200,001 ms is
        // not.
        QTest::newRow("exactly three days") << AppStorage::kDraftLifeMs << true;
        QTest::newRow("one ms more") << AppStorage::kDraftLifeMs + 1 << false;
        // A clock put back: a draft saved a little "later" than now is kept, one a lifetime ahead is damage.
        QTest::newRow("an hour ahead") << qint64(-3'600'000) << true;
        QTest::newRow("more than a lifetime ahead") << -AppStorage::kDraftLifeMs - 1 << false;
    }
    void draftLife()
    {
        QFETCH(qint64, age);
        QFETCH(bool, kept);
        qint64 clock = 1'700'000'000'000;
        // The clock is captured by reference, so moving the variable later moves the time that
        // AppStorage sees.
        AppStorage::setClock([&clock] { return clock; });
        const Json values = Json::parse(R"({"step": 2, "problem": "screen", "client": null})");
        AppStorage::setDraft(QStringLiteral("repair_add_S1_7"), values);
        // The record sits under "draft_" plus the name, with the time of saving in "t".
        QCOMPARE(box().get(QStringLiteral("draft_repair_add_S1_7"))->at("t").get<qint64>(), clock);

        // Moved after saving, so age is the draft's age when it is read; a negative age puts the
        // clock before the time of saving.
        clock += age;
        TempStore::restart();
        const auto read = AppStorage::draft(QStringLiteral("repair_add_S1_7"));
        QCOMPARE(bool(read), kept);
        // Reading an expired draft also removes its record, so the entry must be there exactly
        // when the draft was given.
        QCOMPARE(box().contains(QStringLiteral("draft_repair_add_S1_7")), kept);
        if (kept)
            QCOMPARE(read->dump(), values.dump());
    }

    void unusableDraftGivesNone_data()
    {
        QTest::addColumn<Json>("record");
        QTest::addColumn<bool>("stays");
        // With a time in range, a record whose content cannot be used gives no draft but is left
        // in place; only a time out of range gets a record removed.
        QTest::newRow("v not an object") << Json::parse(R"({"t": 1700000000000, "v": [1, 2]})") << true;
        QTest::newRow("v missing") << Json::parse(R"({"t": 1700000000000})") << true;
        QTest::newRow("record not an object") << Json("text") << true;
        // A missing time counts as 0, far more than three days before the test's clock.
        QTest::newRow("t missing counts as 1970") << Json::parse(R"({"v": {"a": 1}})") << false;
        // A damaged time is out of range: expired and removed, never a draft for ever.
        QTest::newRow("t far below zero") << Json::parse(R"({"t": -9223372036854775807, "v": {"a": 1}})") << false;
        QTest::newRow("t the largest integer") << Json::parse(R"({"t": 9223372036854775807, "v": {"a": 1}})") << false;
        // This number fits an unsigned 64-bit integer but not a signed one, and the 1e300 of the
        // next row fits neither, so the time has to be checked before it is used as a qint64.
        QTest::newRow("t beyond 64 bits") << Json::parse(R"({"t": 18446744073709551615, "v": {"a": 1}})") << false;
        QTest::newRow("t a huge real") << Json::parse(R"({"t": 1e300, "v": {"a": 1}})") << false;
        // The test's clock stands at 1,700,000,000,000. Adding the lifetime of 259,200,000 gives
        // 1,700,259,200,000, and this time is one millisecond beyond that.
        QTest::newRow("t a lifetime ahead") << Json::parse(R"({"t": 1700259200001, "v": {"a": 1}})") << false;
    }
    void unusableDraftGivesNone()
    {
        QFETCH(Json, record);
        QFETCH(bool, stays);
        AppStorage::setClock([] { return qint64(1'700'000'000'000); });
        box().set(QStringLiteral("draft_x"), record);
        QVERIFY(!AppStorage::draft(QStringLiteral("x")));
        QCOMPARE(box().contains(QStringLiteral("draft_x")), stays);
    }

    // A write killed half way leaves a whole copy of the store (or of the key) under a temporary
    // name; the next start removes it. Every other file beside them is the user's and stays, a copy
    // the user made of the store or of the key under any name included.
    void leftoversOfKilledWritesAreRemoved_data()
    {
        // Names are patterns. "%.key" at the start stands for the key file's path with a dot put
        // before its name, "%key" for that path as it is; other names go into the store's
        // directory.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("removed");
        QTest::newRow("ours, writer gone")
            << ".tolvaren.json.tv-partial-%dead-abc123def456.tmp" << QByteArray(R"({"token":"sealed"})") << true;
        // Process 1 is always running, so the file may still be in use by its writer and has to
        // stay.
        QTest::newRow("ours, writer alive")
            << ".tolvaren.json.tv-partial-1-abc123def456.tmp" << QByteArray("{") << false;
        QTest::newRow("ours, empty") << ".tolvaren.json.tv-partial-%dead-000000000000.tmp" << QByteArray() << true;
        QTest::newRow("the backup's") << ".tolvaren.json.bak.tv-partial-%dead-zz9yy8xx7ww6.tmp" << QByteArray("{")
                                      << true;
        QTest::newRow("the cache's") << ".tolvaren_cache.json.tv-partial-%dead-k1l2m3n4o5p6.tmp" << QByteArray("{}")
                                     << true;
        QTest::newRow("the key's, writer gone")
            << "%.key.tv-partial-%dead-abc123def456.tmp" << QByteArray(32, 'k') << true;
        QTest::newRow("a user's copy of the store")
            << "tolvaren.json.backup" << QByteArray(R"({"token":"sealed"})") << false;
        QTest::newRow("a user's text file") << "tolvaren.json.backup" << QByteArray("my notes") << false;
        QTest::newRow("a user's copy of the key") << "%key.backup" << QByteArray(32, 'k') << false;
        QTest::newRow("six characters of an earlier writer")
            << "tolvaren.json.Ab3xYz" << QByteArray(R"({"token":"sealed"})") << false;
        QTest::newRow("an earlier writer's temporary") << "tolvaren.json.tmp-%dead-abc123" << QByteArray("{") << false;
        // Thirteen random characters where the names that are removed have twelve; the pattern
        // must match in full, not just at its start.
        QTest::newRow("a longer random part")
            << ".tolvaren.json.tv-partial-%dead-abc123def4567.tmp" << QByteArray("{") << false;
        QTest::newRow("another ending") << ".tolvaren.json.tv-partial-%dead-abc123def456.tmp.txt" << QByteArray("{")
                                        << false;
        QTest::newRow("another name") << ".tolvarenx.json.tv-partial-%dead-abc123def456.tmp" << QByteArray("{}")
                                      << false;
    }
    void leftoversOfKilledWritesAreRemoved()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, removed);
        // A process that has ended, so its id names no running writer.
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForFinished());
        const QString keyPath = Protector::keyFilePath();
        name.replace(QStringLiteral("%dead"), QString::number(gone.processId()));
        QString path;
        const QFileInfo key(keyPath);
        // mid(5) cuts off "%.key" and keeps the rest from ".tv-partial-" on, which then follows
        // the key file's real name.
        if (name.startsWith(QStringLiteral("%.key")))
            path = key.absolutePath() + QStringLiteral("/.") + key.fileName() + name.mid(5);
        else if (name.startsWith(QStringLiteral("%key")))
            path = keyPath + name.mid(4);
        else
            path = QFileInfo(TempStore::mainFile()).absolutePath() + QLatin1Char('/') + name;
        // Sets the token before the file is planted, so that a store and a key exist. Reading it
        // back after init() shows that the clean-up touched neither of them.
        AppStorage::setToken(QStringLiteral("abc"));
        TempStore::write(path, content);

        TempStore::restart();
        AppStorage::init();
        QCOMPARE(AppStorage::token(), std::optional<QString>(QStringLiteral("abc"))); // the key is read again
        QCOMPARE(!QFile::exists(path), removed);
        // Does nothing but return false when init() has already removed the file, so both kinds of
        // row can end with it.
        QFile::remove(path);
    }

    void storeFilesAreOnlyTheOwners()
    {
        AppStorage::setToken(QStringLiteral("abc"));
        AppStorage::setDraft(QStringLiteral("d"), Json{{"a", 1}});
        // The cache is a container of its own with its own two files. One write must be enough to
        // create both the main file and the backup, as both are looked at below.
        KvContainer::open(QString::fromLatin1(AppStorage::kCacheContainer)).set(QStringLiteral("k"), "v");
        const auto modeOf = [](const QString& path) {
            struct stat info {};
            // A file that cannot be read gives -1, which never equals 0600, so a missing file
            // fails the comparison.
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
        };
        for (const QString& container :
             {QString::fromLatin1(AppStorage::kContainer), QString::fromLatin1(AppStorage::kCacheContainer)}) {
            QCOMPARE(modeOf(TempStore::mainFile(container)), 0600);
            QCOMPARE(modeOf(TempStore::backupFile(container)), 0600);
        }
        // Files an earlier version left readable by others are made private when the store opens.
        QVERIFY(::chmod(QFile::encodeName(TempStore::mainFile()).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(TempStore::backupFile()).constData(), 0644) == 0);
        // Opening the store has to put the permissions right by itself, since nothing is written
        // between the restart and the checks.
        TempStore::restart();
        AppStorage::init();
        QCOMPARE(modeOf(TempStore::mainFile()), 0600);
        QCOMPARE(modeOf(TempStore::backupFile()), 0600);
        // No temporary stays beside the store.
        const QStringList files = QFileInfo(TempStore::mainFile()).absoluteDir().entryList(QDir::Files | QDir::Hidden);
        // Hidden files are listed too, because the temporary names begin with a dot.
        for (const QString& f : files)
            QVERIFY2(!f.contains(QStringLiteral(".tv-partial-")), qPrintable(f));
    }

    void draftSlotKeepsItsNameThroughSignOut()
    {
        AppStorage::setProfile(Json::parse(R"({"store": {"s_code": "S1"}, "user": {"id": 7}})"));
        // The slot gets its full name once, while the profile with S1 and 7 is still there. Saving
        // after clearSession() must land under that same name, although the profile is gone.
        const DraftSlot slot(QStringLiteral("repair_add_S1_7"));
        AppStorage::clearSession();
        slot.save(Json::parse(R"({"problem": "battery"})"));
        QVERIFY(box().contains(QStringLiteral("draft_repair_add_S1_7")));
        QCOMPARE(slot.read()->at("problem").get<std::string>(), std::string("battery"));
        slot.remove();
        QVERIFY(!AppStorage::draft(QStringLiteral("repair_add_S1_7")));
    }

    void hideAnn_data()
    {
        QTest::addColumn<QList<qint64>>("stored");
        QTest::addColumn<qint64>("hidden");
        QTest::addColumn<QList<qint64>>("expected");
        QList<qint64> thirtyOne;
        for (qint64 i = 1; i <= 31; ++i)
            thirtyOne.append(i);
        // Holds 2 to 31 followed by 99, again 31 entries: adding to a full list drops the first,
        // which is the oldest.
        QList<qint64> dropOldest = thirtyOne.mid(1);
        dropOldest.append(99);
        // Hiding 5 again takes it out of its old place and puts it last. The list stays at 31
        // entries, so 1 is not dropped.
        QList<qint64> moved = thirtyOne;
        moved.removeAll(5);
        moved.append(5);
        QTest::newRow("first") << QList<qint64>{} << qint64(4) << QList<qint64>{4};
        QTest::newRow("31 stored drops the oldest") << thirtyOne << qint64(99) << dropOldest;
        QTest::newRow("again moves to the end") << thirtyOne << qint64(5) << moved;
        // Each earlier copy of the id is removed, not just the first: 3, 8, 3 becomes 8 and then
        // 3.
        QTest::newRow("duplicates dropped") << QList<qint64>{3, 8, 3} << qint64(3) << QList<qint64>{8, 3};
    }
    void hideAnn()
    {
        QFETCH(QList<qint64>, stored);
        QFETCH(qint64, hidden);
        QFETCH(QList<qint64>, expected);
        Json list = Json::array();
        for (qint64 id : stored)
            list.push_back(id);
        // Planted directly, because hideAnn() adds one id at a time and could not store the list
        // with a duplicate.
        box().set(QStringLiteral("ann_hidden"), list);
        AppStorage::hideAnn(hidden);
        TempStore::restart();
        QCOMPARE(AppStorage::annHidden(), expected);
    }

    void annHiddenTruncatesStoredNumbers()
    {
        box().set(QStringLiteral("ann_hidden"), Json::parse(R"([1.9, -2.5, "7", 4])"));
        // Numbers are cut towards zero, so 1.9 gives 1 and -2.5 gives -2. The text "7" is skipped
        // and not converted.
        QCOMPARE(AppStorage::annHidden(), (QList<qint64>{1, -2, 4}));
    }

    void clearSessionRemovesExactlyTheSession()
    {
        AppStorage::setToken(QStringLiteral("abc"));
        AppStorage::setOwnerToken(QStringLiteral("owner"));
        AppStorage::setProfile(Json::parse(R"({"user": {"id": 1}})"));
        AppStorage::setThemeMode(QStringLiteral("dark"));
        AppStorage::setLocale(QStringLiteral("fr"));
        AppStorage::setWaMode(QStringLiteral("web"));
        AppStorage::setLastEmail(QStringLiteral("a@b.c"));
        AppStorage::hideAnn(3);
        AppStorage::setDraft(QStringLiteral("d"), Json::object({{"a", 1}}));
        // These two entries are written directly and do not belong to the session, so a sign-out
        // must leave them.
        box().set(QStringLiteral("installation_id"), "inst");
        box().set(QStringLiteral("push_enabled"), false);
        KvContainer& cache = KvContainer::open(QStringLiteral("tolvaren_cache"));
        cache.set(QStringLiteral("tag|dashboard|"), R"({"a":1})");
        cache.set(QStringLiteral("_index"), Json::array({"tag|dashboard|"}));
        // Taken before the sign-out. The expected list is this one without the three session
        // entries, so a lost setting fails the test just as a leftover token does.
        const QStringList before = box().keys();

        AppStorage::clearSession();
        TempStore::restart();

        QStringList survivors = before;
        survivors.removeAll(QStringLiteral("token"));
        survivors.removeAll(QStringLiteral("owner_token"));
        survivors.removeAll(QStringLiteral("profile"));
        QCOMPARE(box().keys(), survivors);
        QVERIFY(!AppStorage::token());
        QVERIFY(!AppStorage::profile());
        QCOMPARE(AppStorage::themeMode(), QStringLiteral("dark"));
        QCOMPARE(AppStorage::locale(), QStringLiteral("fr"));
        QVERIFY(AppStorage::draft(QStringLiteral("d")));
        // The cache has to be emptied completely, its "_index" entry included.
        QVERIFY(cache.keys().isEmpty());
    }

    void readersGiveTheirDefaults()
    {
        // Absent, and stored with the wrong kind of value.
        for (int round = 0; round < 2; ++round) {
            // The first round reads entries that are absent. Its end plants values of the wrong
            // kind, which the second round reads, expecting the same defaults.
            QCOMPARE(AppStorage::themeMode(), QStringLiteral("auto"));
            QCOMPARE(AppStorage::motion(), true);
            QCOMPARE(AppStorage::waAfterStatus(), true);
            QCOMPARE(AppStorage::guideOff(), false);
            QCOMPARE(AppStorage::printProfile(), QStringLiteral("regular"));
            QCOMPARE(AppStorage::buyMode(), QStringLiteral("none"));
            QCOMPARE(AppStorage::lastEmail(), QString());
            QVERIFY(!AppStorage::waMode());
            QVERIFY(!AppStorage::updateSkipped());
            QVERIFY(!AppStorage::profile());
            QVERIFY(AppStorage::annHidden().isEmpty());
            for (const char* key : {"theme_mode", "motion", "wa_after_status", "guide_off", "print_profile", "buy_mode",
                                    "last_email", "wa_mode", "update_skipped", "profile", "ann_hidden"})
                box().set(QString::fromLatin1(key), Json::array({1}));
            // These three replace the array written above with closer mistakes: 0 must not turn
            // motion off, and the text "true" must not turn guide_off on. For ann_hidden the array
            // [1] would even be a valid list, so a text takes its place.
            box().set(QStringLiteral("motion"), 0);
            box().set(QStringLiteral("guide_off"), "true");
            box().set(QStringLiteral("ann_hidden"), "1,2");
        }
        AppStorage::setUpdateSkipped(QStringLiteral("2.1.3"));
        AppStorage::setUpdateSkipped(std::nullopt);
        QVERIFY(!box().contains(QStringLiteral("update_skipped")));
    }
};

QTEST_GUILESS_MAIN(AppStorageTest)
#include "tst_app_storage.moc"
