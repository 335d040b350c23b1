// The fatal-error log: what reaches it from each road an uncaught error takes, its entry format,
// and how it treats a file it did not make.
#include "core/utils/detached.h"
#include "core/utils/error_log.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <stdexcept>

#include <sys/stat.h>

#include <qcoro/qcorotimer.h>

namespace {

// The text is taken by value because a coroutine copies its parameters into its frame. A reference
// would dangle after the first suspension, when the caller's temporary is gone.
QCoro::Task<> failLater(QString text)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(10);
    // Suspending here makes the throw happen later, from the event loop, when the call that
    // started the task has already returned.
    co_await timer;
    throw std::runtime_error(text.toStdString());
}

// A file that cannot be opened reads as empty, so a missing log shows up as a failed comparison in
// the caller.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A log entry: the time, the error, the stack, one empty line.
const QRegularExpression kEntry(QString::fromUtf8(R"((\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}(?:\d{3})?)\n([^\n]*)\n)"));

} // namespace

class TstErrorLog : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(tmp_.isValid());
        // This comes before the first use of the log path, which is expected to follow TMPDIR. It
        // keeps the entries of this test out of the user's own temporary directory.
        qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
        QCOMPARE(ErrorLog::path(), QDir(tmp_.path()).filePath(QString::fromLatin1(ErrorLog::kFileName)));
    }

    // Runs after each test, so the next one starts without a log; the entry counts and the
    // whole-file match below depend on that.
    void cleanup() { QFile::remove(ErrorLog::path()); }

    void twoUncaughtErrorsLeaveTwoEntriesOldestFirst()
    {
        ErrorLog::install();
        detached(failLater(QStringLiteral("first failure")));
        // The wait runs the event loop, without which the 10 ms timer would not fire. It also
        // fixes the order, as the second error is raised once the first has created the file.
        QTRY_VERIFY(QFile::exists(ErrorLog::path()));
        qCritical("second failure");

        const QString text = QString::fromUtf8(readAll(ErrorLog::path()));
        QVERIFY2(text.endsWith(QStringLiteral("\n\n")), qPrintable(text));
        QList<QString> errors;
        // Group 2 of the pattern is the error line; stack lines do not match, since an entry must
        // begin with a time stamp.
        for (auto it = kEntry.globalMatch(text); it.hasNext();)
            errors << it.next().captured(2);
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors[0].contains(QStringLiteral("std::runtime_error: first failure")), qPrintable(errors[0]));
        QVERIFY2(errors[1].startsWith(QStringLiteral("second failure")), qPrintable(errors[1]));
        // Each entry ends with an empty line before the next time stamp.
        QCOMPARE(text.count(QRegularExpression(QStringLiteral("\n\n\\d{4}-"))), 1);
    }

    void entryWithoutStackEndsAfterTheErrorLine()
    {
        ErrorLog::logError(QStringLiteral("boom"), QString());
        const QByteArray text = readAll(ErrorLog::path());
        // With an empty stack the error line is followed by two further newlines, and the anchors
        // make sure that nothing else is in the file.
        QVERIFY2(QRegularExpression(QString::fromUtf8(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3,6}\nboom\n\n\n$)"))
                     .match(QString::fromUtf8(text))
                     .hasMatch(),
                 text.constData());
        // The text for viewing carries no time, so it can be compared exactly.
        QCOMPARE(ErrorLog::viewText(QStringLiteral("boom"), QString()), QStringLiteral("Tolvaren error:\nboom\n\n"));
    }

    void timestampAddsMicrosecondsOnlyWhenThere()
    {
        using namespace std::chrono;
        // The date is built in local time, so the expected text reads 14:07:09 in whatever zone
        // the test runs.
        const auto base =
            system_clock::time_point(seconds(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)).toSecsSinceEpoch()));
        QCOMPARE(ErrorLog::timestamp(base + milliseconds(42)), QStringLiteral("2024-03-05 14:07:09.042"));
        // 42'007 microseconds are 42 ms and 7 µs, hence .042007; the even 42 ms above stop at
        // .042.
        QCOMPARE(ErrorLog::timestamp(base + microseconds(42'007)), QStringLiteral("2024-03-05 14:07:09.042007"));
    }

    void logIsReadableByItsUserOnly()
    {
        ErrorLog::logError(QStringLiteral("one"), QString());
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(ErrorLog::path()).constData(), &st), 0);
        // The mask drops the file type bits and leaves the permissions: read and write for the
        // owner, nothing for group or others.
        QCOMPARE(int(st.st_mode & 0777), 0600);

        // A log left readable by others is narrowed on the next write.
        QVERIFY(QFile::setPermissions(ErrorLog::path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                            | QFileDevice::ReadOther | QFileDevice::ReadGroup));
        ErrorLog::logError(QStringLiteral("two"), QString());
        QCOMPARE(::stat(QFile::encodeName(ErrorLog::path()).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        // The entry must still be written: narrowing the file is not a reason to drop the error.
        QVERIFY(readAll(ErrorLog::path()).contains("two"));
    }

    void aLinkInPlaceOfTheLogIsNotFollowed()
    {
        const QString target = QDir(tmp_.path()).filePath(QStringLiteral("precious.txt"));
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The target has content so that truncating it would be noticed as well as appending
            // to it.
            f.write("keep me\n");
        }
        QVERIFY(QFile::link(target, ErrorLog::path()));
        ErrorLog::logError(QStringLiteral("secret detail"), QString());
        QCOMPARE(readAll(target), QByteArray("keep me\n"));

        // A second name of another file is refused the same way.
        QFile::remove(ErrorLog::path());
        // A hard link looks like an ordinary file, so a check for symbolic links alone would not
        // catch it. The symbolic link had to be removed first, because link() fails on a name that
        // exists.
        QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(ErrorLog::path()).constData()), 0);
        ErrorLog::logError(QStringLiteral("secret detail"), QString());
        QCOMPARE(readAll(target), QByteArray("keep me\n"));
    }

    void terminateIsLoggedBeforeTheProcessEnds()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TV_ERROR_LOG_CRASH"), QStringLiteral("1"));
        env.insert(QStringLiteral("TMPDIR"), tmp_.path());
        child.setProcessEnvironment(env);
        // The test starts its own executable again, since std::terminate would end the process
        // that runs the tests. The variable set above sends the child into the crash branch of
        // main.
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(10000));
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        const QByteArray text = readAll(ErrorLog::path());
        QVERIFY2(text.contains("uncaught exception: std::logic_error: escaped"), text.constData());
        QVERIFY(text.endsWith("\n\n"));
    }
};

int main(int argc, char** argv)
{
    // Handled before any application object exists, so the child runs no tests and cannot start
    // further children.
    if (qEnvironmentVariableIsSet("TV_ERROR_LOG_CRASH")) {
        ErrorLog::install();
        // What the runtime does with an exception that no handler takes.
        try {
            throw std::logic_error("escaped");
        } catch (...) {
            // Called inside the handler, where the exception is still the current one and its type
            // and message can be read for the log.
            std::terminate();
        }
    }
    QCoreApplication app(argc, argv);
    TstErrorLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_error_log.moc"
