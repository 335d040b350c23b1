// The store under SIGKILL: child processes (this program with --writer) write the store in a
// loop, each write acknowledged on standard output once its call has returned; the test kills
// them at 1,000 random moments. After each kill the store opens with every acknowledged write in
// it (and at most the one in flight besides), no file is corrupt, and no leftover stays.
#include "core/api/api_cache.h"
#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "core/storage/protector.h"
#include "core/utils/json_limits.h"
#include "tests/support/temp_store.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <random>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kLanes = 4;
constexpr int kKillsPerLane = 250;
constexpr int kMaxDelayUs = 20'000;
constexpr int kCounters = 20;
constexpr int kDrafts = 3;

// Counter writes come at every fifth number, so i / 5 counts them and the names repeat after 100
// writes: number 105 gives 21 % 20 = 1 and overwrites the n1 that number 5 stored.
QString counterKey(int i)
{
    return QStringLiteral("n%1").arg((i / 5) % kCounters);
}
QString draftName(int i)
{
    return QStringLiteral("d%1").arg((i / 5) % kDrafts);
}

// Write number i: one store call each, cycling through new keys and changed values, tokens,
// drafts, the parked owner token and the response cache.
void writeNumber(int i)
{
    // expectedAfter() repeats this switch case by case, and holds() the names and prefixes; a
    // change here has to be made there too.
    switch (i % 5) {
    case 0:
        AppStorage::container().set(counterKey(i), i);
        break;
    case 1:
        AppStorage::setToken(QStringLiteral("tok-%1").arg(i));
        break;
    case 2:
        AppStorage::setDraft(draftName(i), Json{{"i", i}});
        break;
    case 3:
        AppStorage::setOwnerToken(QStringLiteral("own-%1").arg(i));
        break;
    case 4:
        ApiCache::write(ApiCache::key(QStringLiteral("customers_list"), Json{{"q", i % 7}}), Json{{"i", i}});
        break;
    }
}

// Never returns: the loop has no end and the parent's SIGKILL stops it. Numbering goes on from
// `first`, because the store in this home already holds the earlier writes.
int writer(int first)
{
    AppStorage::init();
    (void)Protector::protectText(QString()); // the key is made or read before the first write
    // Uses write(2) directly, with no buffer in the process: once it returns, the line is in the
    // pipe and outlives the kill. Buffered output could lose acknowledgements of writes that had
    // returned.
    const auto say = [](const QByteArray& line) {
        const QByteArray out = line + '\n';
        (void)::write(STDOUT_FILENO, out.constData(), size_t(out.size()));
    };
    say("ready");
    for (int i = first;; ++i) {
        // The number is said only after the call has returned. A kill between the two lines leaves
        // a finished write unacknowledged, which is why the check also accepts last + 1.
        writeNumber(i);
        say(QByteArray::number(i));
    }
}

// What the main container holds after writes 0 to `last`: the last write of each kind.
struct Expected {
    QMap<QString, int> counters;
    QMap<QString, int> drafts;
    // -1 stands for never written, since write numbers start at 0.
    int token = -1;
    int owner = -1;
};

// Counts from 0 each time because a lane's store lives through all its rounds. After write 6 it
// gives n0 = 0, n1 = 5, d0 = 2, owner 3 and token 6; for -1 the loop does not run and nothing is
// expected.
Expected expectedAfter(int last)
{
    Expected e;
    for (int i = 0; i <= last; ++i) {
        switch (i % 5) {
        case 0:
            e.counters[counterKey(i)] = i;
            break;
        case 1:
            e.token = i;
            break;
        case 2:
            e.drafts[draftName(i)] = i;
            break;
        case 3:
            e.owner = i;
            break;
        // Cache writes go to another container, so they change nothing here: the state after write
        // 4 equals the state after write 3.
        default:
            break;
        }
    }
    return e;
}

bool holds(const Expected& e)
{
    for (int k = 0; k < kCounters; ++k) {
        const QString key = QStringLiteral("n%1").arg(k);
        const std::optional<Json> v = AppStorage::container().get(key);
        // Fails in both directions: a key that should be there is missing, or one is there before
        // its first write.
        if (e.counters.contains(key) != v.has_value())
            return false;
        if (v && (!v->is_number_integer() || v->get<int>() != e.counters.value(key)))
            return false;
    }
    for (int k = 0; k < kDrafts; ++k) {
        const QString name = QStringLiteral("d%1").arg(k);
        const std::optional<Json> d = AppStorage::draft(name);
        if (e.drafts.contains(name) != d.has_value())
            return false;
        if (d && d->value("i", -1) != e.drafts.value(name))
            return false;
    }
    const auto secret = [](const std::optional<QString>& stored, const QString& prefix, int i) {
        // An empty optional never equals a string, so a token that was lost or could not be
        // unsealed fails here as well.
        return i < 0 ? !stored : stored == prefix + QString::number(i);
    };
    return secret(AppStorage::token(), QStringLiteral("tok-"), e.token)
           && secret(AppStorage::ownerToken(), QStringLiteral("own-"), e.owner);
}

// A whole JSON object, or absent when nothing was ever written to it.
bool whole(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const std::optional<Json> j = JsonLimits::parse(std::string_view(bytes.constData(), size_t(bytes.size())), 512);
    return j && j->is_object();
}

// One home directory and the writers that use it in turn. Members are destroyed in reverse order,
// so if a check ends the test early, the child is killed before its home is removed.
struct Lane {
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QProcess> child;
    int next = 0; // the number the next writer starts at
    QByteArray output;
};

// Changes this process's own environment, so that the test can open a lane's store itself. The
// four values must match those given to the lane's child.
void useHome(const QString& home)
{
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
}

} // namespace

class TstStoreKill : public QObject {
    Q_OBJECT

    QByteArray home_;

private Q_SLOTS:
    void initTestCase() { home_ = qgetenv("HOME"); }
    void cleanupTestCase()
    {
        useHome(QFile::decodeName(home_));
        TempStore::restart();
    }

    // Each round starts a writer in every lane, waits until all are writing, kills each at its own
    // moment, then checks the lanes one by one, as the environment used to open a store is shared
    // by the whole process.
    void everyReturnedWriteSurvivesAKill()
    {
        const quint32 seed = qEnvironmentVariableIsSet("TV_KILL_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("TV_KILL_SEED"))
                                 : std::random_device{}();
        qInfo("seed %u (TV_KILL_SEED repeats a run)", seed);
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> delayUs(0, kMaxDelayUs);

        std::vector<Lane> lanes(kLanes);
        for (Lane& lane : lanes) {
            lane.home =
                std::make_unique<QTemporaryDir>(QDir(QFile::decodeName(home_)).filePath(QStringLiteral("lane-XXXXXX")));
            QVERIFY(lane.home->isValid());
        }

        int acknowledged = 0;
        for (int round = 0; round < kKillsPerLane; ++round) {
            for (Lane& lane : lanes) {
                // From the second round on this copy holds the paths useHome() set for the last
                // lane, so all four are replaced for each child.
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert(QStringLiteral("HOME"), lane.home->path());
                env.insert(QStringLiteral("XDG_CONFIG_HOME"), lane.home->path() + QStringLiteral("/.config"));
                env.insert(QStringLiteral("XDG_DATA_HOME"), lane.home->path() + QStringLiteral("/.local/share"));
                env.insert(QStringLiteral("XDG_CACHE_HOME"), lane.home->path() + QStringLiteral("/.cache"));
                lane.child = std::make_unique<QProcess>();
                lane.child->setProcessEnvironment(env);
                lane.child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                lane.child->start(QCoreApplication::applicationFilePath(),
                                  {QStringLiteral("--writer"), QString::number(lane.next)});
                lane.output.clear();
            }
            // Each writer is in its loop, a write acknowledged, before the moments start.
            for (Lane& lane : lanes) {
                QVERIFY(lane.child->waitForStarted(10000));
                // Output of just "ready\n" keeps waiting; "ready\n0\n" goes on.
                while (!lane.output.contains("ready\n") || lane.output.endsWith("ready\n")) {
                    QVERIFY2(lane.child->waitForReadyRead(10000), "the writer never wrote");
                    lane.output += lane.child->readAllStandardOutput();
                }
            }
            // Each lane's kill at its own moment, while it writes.
            QList<std::pair<int, int>> moments;
            for (int i = 0; i < kLanes; ++i)
                moments.append({delayUs(random), i});
            std::sort(moments.begin(), moments.end());
            int slept = 0;
            for (const auto& [at, i] : moments) {
                // The moments count from one common start, so only the difference is slept: 3000,
                // 8000 and 15000 give sleeps of 3000, 5000 and 7000 microseconds.
                QThread::usleep(unsigned(at - slept));
                slept = at;
                ::kill(pid_t(lanes[i].child->processId()), SIGKILL);
            }

            for (Lane& lane : lanes) {
                QVERIFY(lane.child->waitForFinished(10000));
                // A writer that had ended by itself would report NormalExit, and the round would
                // have tested no kill.
                QCOMPARE(lane.child->exitStatus(), QProcess::CrashExit);
                lane.output += lane.child->readAllStandardOutput();
                // The last whole line the writer wrote: every write up to it had returned.
                const QList<QByteArray> lines = lane.output.left(lane.output.lastIndexOf('\n')).split('\n');
                // Stays at the number before this writer's first if "ready" is the only whole
                // line. With next at 40 and output "ready\n40\n41\n4", the cut-off 4 is dropped,
                // last becomes 41 and 41 - 39 = 2 writes are counted.
                int last = lane.next - 1;
                if (lines.last() != "ready")
                    last = lines.last().toInt();
                acknowledged += last - (lane.next - 1);

                useHome(lane.home->path());
                TempStore::restart();
                const QString docs = QFileInfo(TempStore::mainFile()).absolutePath();
                // Checked before the reads below, because opening a container replaces an
                // unreadable main file with its backup and would hide the damage.
                for (const char* name : {AppStorage::kContainer, AppStorage::kCacheContainer}) {
                    const QString container = QString::fromLatin1(name);
                    QVERIFY2(whole(TempStore::mainFile(container)), qPrintable(container));
                    QVERIFY2(whole(TempStore::backupFile(container)),
                             qPrintable(container + QStringLiteral(" backup")));
                }
                // Every acknowledged write is there, and at most the one in flight besides.
                int reached = -2;
                if (holds(expectedAfter(last)))
                    reached = last;
                else if (holds(expectedAfter(last + 1)))
                    reached = last + 1;
                QVERIFY2(reached >= last,
                         qPrintable(QStringLiteral("round %1: writes up to %2 returned, the store has not all of them")
                                        .arg(round)
                                        .arg(last)));
                // The cache may lose its last answers but reads whole.
                (void)ApiCache::read(ApiCache::key(QStringLiteral("customers_list"), Json{{"q", 1}}));

                QStringList files = QDir(docs).entryList(QDir::Files | QDir::Hidden);
                files.sort();
                const QStringList stores{QStringLiteral("tolvaren.json"), QStringLiteral("tolvaren.json.bak"),
                                         QStringLiteral("tolvaren_cache.json"),
                                         QStringLiteral("tolvaren_cache.json.bak")};
                // Not every store file has to exist: a first writer killed early may not have
                // written the cache yet.
                for (const QString& f : files)
                    QVERIFY2(stores.contains(f), qPrintable(QStringLiteral("left over: ") + f));
                // Here the match is exact, since the writer has its key before it says "ready".
                QCOMPARE(QDir(QFileInfo(Protector::keyFilePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                         QStringList{QFileInfo(Protector::keyFilePath()).fileName()});
                // Goes on after what the store really holds: if 41 was acknowledged and 42 had
                // landed too, the next writer starts at 43.
                lane.next = reached + 1;
            }
        }
        qInfo("%d writes acknowledged before %d kills", acknowledged, kLanes * kKillsPerLane);
    }
};

int main(int argc, char** argv)
{
    // Handled before QTest sees the arguments, so the child runs only the write loop and no tests.
    if (argc == 3 && qstrcmp(argv[1], "--writer") == 0)
        return writer(QByteArray(argv[2]).toInt());
    QCoreApplication app(argc, argv);
    TstStoreKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store_kill.moc"
