// The store against a disk that takes nothing and against files that are not files: a failed write
// of a setting or a draft is told once (not once per keystroke) while the values live on in
// memory, and a FIFO where a store file or the key should be neither holds the start nor is read.
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "core/storage/protector.h"
#include "tests/support/recording_notices.h"
#include "tests/support/temp_store.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

KvContainer& box()
{
    return AppStorage::container();
}

// A folder where the main file should be makes every write fail, as a full disk does.
void fillTheDisk()
{
    QFile::remove(TempStore::mainFile());
    QVERIFY(QDir().mkpath(TempStore::mainFile()));
}

void freeTheDisk()
{
    QVERIFY(QDir(TempStore::mainFile()).removeRecursively());
}

// Watches a FIFO from another thread while the store opens: a reader that opens it is let go at
// once (so that a faulty open cannot hang the test) and counted.
class FifoWatch {
public:
    explicit FifoWatch(const QString& path) : path_(QFile::encodeName(path))
    {
        QVERIFY(::mkfifo(path_.constData(), 0600) == 0);
        thread_ = std::thread([this] {
            while (!stop_) {
                // Opening for writing without blocking succeeds only while a reader has it open.
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    // The store may have put a file of its own in the FIFO's place: leave it alone.
                    struct stat st {};
                    const bool fifo = ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
                    if (fifo) {
                        ++readers_;
                        [[maybe_unused]] const ssize_t n = ::write(fd, "{}", 2);
                    }
                    ::close(fd);
                    if (!fifo)
                        return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~FifoWatch()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        // The store may have put a file of its own in the FIFO's place.
        struct stat st {};
        if (::lstat(path_.constData(), &st) == 0 && S_ISFIFO(st.st_mode))
            ::unlink(path_.constData());
    }
    int readers() const { return readers_; }

private:
    QByteArray path_;
    std::atomic<bool> stop_{false};
    std::atomic<int> readers_{0};
    std::thread thread_;
};

bool isRegularFile(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

class TstStoreHardening : public QObject {
    Q_OBJECT

    std::unique_ptr<TempStore> store_;

private Q_SLOTS:
    void initTestCase()
    {
        Translation::instance().setTables(TextTables::languages(), &TextTables::bundledLanguage);
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    void init()
    {
        store_ = std::make_unique<TempStore>();
        AppStorage::init();
    }

    void cleanup()
    {
        QDir(TempStore::mainFile()).removeRecursively();
        store_.reset();
    }

    // On a full disk drafts and settings typed meanwhile were lost at exit without a word.
    void aFailedWriteIsToldOnceUntilOneSucceeds()
    {
        RecordingNotices notices;
        QVERIFY(AppStorage::setThemeMode(QStringLiteral("dark")));
        fillTheDisk();

        // A draft saved on every keystroke, then a setting and a write beside the facade.
        for (int i = 1; i <= 5; ++i)
            QVERIFY(!AppStorage::setDraft(QStringLiteral("repair"), Json{{"problem", std::string(size_t(i), 'x')}}));
        QVERIFY(!AppStorage::setThemeMode(QStringLiteral("light")));
        QVERIFY(!box().set(QStringLiteral("push_enabled"), false));
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Error);
        QCOMPARE(notices.shown.first().text,
                 QStringLiteral("Your changes could not be saved on this computer. Make sure the disk has free "
                                "space; until then they are kept only while Tolvaren stays open."));
        // The application goes on from memory.
        QCOMPARE(AppStorage::draft(QStringLiteral("repair")), std::optional(Json{{"problem", "xxxxx"}}));
        QCOMPARE(AppStorage::themeMode(), QStringLiteral("light"));

        // Once a write succeeds again, it stores everything kept, and the next failure is told again.
        freeTheDisk();
        QVERIFY(AppStorage::setMotion(false));
        QCOMPARE(notices.shown.size(), 1);
        TempStore::restart();
        QCOMPARE(AppStorage::draft(QStringLiteral("repair")), std::optional(Json{{"problem", "xxxxx"}}));
        QCOMPARE(AppStorage::themeMode(), QStringLiteral("light"));
        fillTheDisk();
        QVERIFY(!AppStorage::setLastEmail(QStringLiteral("owner@demo.tolvaren.test")));
        QVERIFY(!AppStorage::hideAnn(7));
        QCOMPARE(notices.shown.size(), 2);
    }

    void aFifoIsNeverOpened_data()
    {
        QTest::addColumn<QString>("fifo"); // "main", "backup" or "key"
        QTest::newRow("the main file, a backup behind it") << "main";
        QTest::newRow("the backup, behind a damaged main file") << "backup";
        QTest::newRow("the key file") << "key";
    }

    // A FIFO at the store's path blocked the start for ever.
    void aFifoIsNeverOpened()
    {
        QFETCH(QString, fifo);
        QVERIFY(AppStorage::setToken(QStringLiteral("abc")));
        QVERIFY(AppStorage::setThemeMode(QStringLiteral("dark")));
        const QString path = fifo == QLatin1String("main")     ? TempStore::mainFile()
                             : fifo == QLatin1String("backup") ? TempStore::backupFile()
                                                               : Protector::keyFilePath();
        if (fifo == QLatin1String("backup"))
            TempStore::write(TempStore::mainFile(), "{damaged");
        QFile::remove(path);
        {
            FifoWatch watch(path);
            TempStore::restart();
            AppStorage::init();
            (void)AppStorage::token();
            QCOMPARE(watch.readers(), 0);
        }
        if (fifo == QLatin1String("main")) {
            // Unreadable, so the backup was taken and written back as the main file.
            QCOMPARE(AppStorage::themeMode(), QStringLiteral("dark"));
            QCOMPARE(AppStorage::token(), std::optional<QString>(QStringLiteral("abc")));
            QVERIFY(isRegularFile(path));
        } else if (fifo == QLatin1String("backup")) {
            // Neither file reads: the store starts empty and still writes.
            QCOMPARE(AppStorage::themeMode(), QStringLiteral("auto"));
            QVERIFY(AppStorage::setThemeMode(QStringLiteral("light")));
            TempStore::restart();
            QCOMPARE(AppStorage::themeMode(), QStringLiteral("light"));
        } else {
            // No key could be read, so a new one was made: what the old one sealed reads as absent.
            QCOMPARE(AppStorage::themeMode(), QStringLiteral("dark"));
            QVERIFY(!AppStorage::token());
            QVERIFY(isRegularFile(path));
            QVERIFY(AppStorage::setToken(QStringLiteral("def")));
            TempStore::restart();
            QCOMPARE(AppStorage::token(), std::optional<QString>(QStringLiteral("def")));
        }
    }
};

QTEST_GUILESS_MAIN(TstStoreHardening)
#include "tst_store_hardening.moc"
