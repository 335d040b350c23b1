// Runs the real tolvaren executable. A copy of it sits in a temporary folder with the
// probe library as data/app.so, as an install would have the application library.

#include <QtTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// Applies separately to starting and to finishing, so one run can wait up to twice this long.
constexpr int kRunTimeoutMs = 20000;

// The defaults describe a failed run, so a result that was never filled in cannot pass for a clean
// exit.
struct Run {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray errors;
    bool finished = false;
};

} // namespace

// Starts the host as a child process and judges it from outside, by exit code, error output and a
// JSON record that the probe library writes. A test first calls install() to lay out a new folder,
// then run() with an environment built on offscreen(), and then reads record(). The paths in exe_
// and record_ are set by install(), so it has to come before the other two. Check that the run
// finished before trusting its exit code, and that the record is an object before reading its
// keys.
class HostProcessTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString exe_;
    QString record_;

    void install(bool withLibrary)
    {
        QDir root(dir_.path());
        // Removes the folder itself as well, and mkpath below makes it again together with data.
        // This clears the last run's record, and it is needed because QFile::copy refuses to
        // overwrite an existing file.
        root.removeRecursively();
        QVERIFY(QDir().mkpath(dir_.path() + QStringLiteral("/data")));
        exe_ = dir_.filePath(QStringLiteral("tolvaren"));
        record_ = dir_.filePath(QStringLiteral("record.json"));
        QVERIFY(QFile::copy(QStringLiteral(TV_HOST_BINARY), exe_));
        // Adds the owner's execute right to whatever rights the copy already has.
        QVERIFY(QFile::setPermissions(exe_, QFile::permissions(exe_) | QFile::ExeOwner));
        if (withLibrary)
            QVERIFY(QFile::copy(QStringLiteral(TV_PROBE_LIBRARY), dir_.filePath(QStringLiteral("data/app.so"))));
    }

    Run run(const QStringList& args, const QProcessEnvironment& env)
    {
        QProcess process;
        process.setProcessEnvironment(env);
        // Started from elsewhere: the library is found beside the executable, not here.
        process.setWorkingDirectory(QDir::tempPath());
        process.start(exe_, args);
        Run result;
        // If the start fails, the second wait is skipped and finished stays false.
        result.finished = process.waitForStarted(kRunTimeoutMs) && process.waitForFinished(kRunTimeoutMs);
        if (!result.finished) {
            // The process is killed and then waited for, so that none is left running when the
            // QProcess object goes.
            process.kill();
            process.waitForFinished();
        }
        result.exitCode = process.exitCode();
        result.status = process.exitStatus();
        result.errors = process.readAllStandardError();
        return result;
    }

    QProcessEnvironment offscreen() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With Qt's offscreen platform the host needs no display server, so these tests can run on
        // a machine without one.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TV_PROBE_RECORD"), record_);
        return env;
    }

    Json record() const
    {
        QFile file(record_);
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        // With exceptions turned off, broken JSON gives a discarded value, and a missing file
        // gives null above. Neither is an object, so one is_object() check covers both.
        return Json::parse(file.readAll().toStdString(), nullptr, false);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void runsTheLibraryWithTheArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("two arguments") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("no arguments") << QStringList{};
        // Each entry must arrive as one argument: "x y" is not split at the blank and the empty
        // string is not dropped.
        QTest::newRow("blanks, empty and non-ASCII")
            << QStringList{QStringLiteral("x y"), QString(), QStringLiteral("\u00FC\u0645\u00E7")};
    }

    void runsTheLibraryWithTheArguments()
    {
        QFETCH(QStringList, args);
        install(true);
        const Run result = run(args, offscreen());
        QVERIFY2(result.finished, result.errors.constData());
        QCOMPARE(result.status, QProcess::NormalExit);
        QCOMPARE(result.exitCode, 0);

        const Json rec = record();
        QVERIFY2(rec.is_object(), "the probe library did not run");
        // Starts as an explicit array so that the row without arguments dumps as [] and not as
        // null.
        Json expected = Json::array();
        for (const QString& arg : args)
            expected.push_back(arg.toStdString());
        // Comparing the dumped text checks number, order and content at once, and a failure prints
        // both lists, such as ["a","b"].
        QCOMPARE(QString::fromStdString(rec["args"].dump()), QString::fromStdString(expected.dump()));
        QVERIFY(rec["argv_terminated"].get<bool>());
        QVERIFY(rec["attached_to_window"].get<bool>());
        QCOMPARE(QString::fromStdString(rec["window_title"].get<std::string>()), QStringLiteral("tolvaren"));
        QCOMPARE(QString::fromStdString(rec["view_size"].dump()), QStringLiteral("[1280,720]"));
        QVERIFY(rec["url_launcher_external"].get<bool>());
        // The name doubles as the failure message, so the log tells which plugin was absent.
        for (const char* name : {"connectivity", "file_selector", "printing", "url_launcher", "share"})
            QVERIFY2(rec["plugins"][name].get<bool>(), name);
    }

    void windowStaysHiddenUntilTheFirstFrame()
    {
        install(true);
        const Run result = run({}, offscreen());
        QVERIFY2(result.finished, result.errors.constData());
        QCOMPARE(result.exitCode, 0);
        const Json rec = record();
        QVERIFY(rec.is_object());
        QVERIFY(!rec["window_visible_at_entry"].get<bool>());
        // When the window first shows, the root view has already been laid out and painted.
        QVERIFY(rec["root_fills_view_before_show"].get<bool>());
        QVERIFY(rec["painted_before_show"].get<bool>());
    }

    // An exception thrown by a timer of the library reaches the library's logger through the
    // host's guard; the loop goes on and the run ends normally.
    void anEventHandlerErrorIsLoggedAndTheRunGoesOn()
    {
        install(true);
        QProcessEnvironment env = offscreen();
        // Makes the probe's timer throw; the other tests leave it unset.
        env.insert(QStringLiteral("TV_PROBE_THROW"), QStringLiteral("1"));
        const Run result = run({}, env);
        QVERIFY2(result.finished, result.errors.constData());
        QCOMPARE(result.status, QProcess::NormalExit);
        QCOMPARE(result.exitCode, 0);
        const Json rec = record();
        QVERIFY(rec.is_object());
        // The whole list is compared, so the error must be logged exactly once and with no other
        // beside it.
        QCOMPARE(QString::fromStdString(rec["dispatch_errors"].dump()), QStringLiteral("[\"probe timer failed\"]"));
        QVERIFY(rec["loop_went_on"].get<bool>());
    }

    // The application's services give back what they hold of the host's plugins at the end.
    void theApplicationClosesBeforeThePluginsGo()
    {
        install(true);
        const Run result = run({}, offscreen());
        QVERIFY2(result.finished, result.errors.constData());
        QCOMPARE(result.status, QProcess::NormalExit);
        QCOMPARE(result.exitCode, 0);
        const Json rec = record();
        QVERIFY(rec.is_object());
        // Checked before the lookups below, because reading an absent key from a const Json is
        // undefined.
        QVERIFY2(rec.contains("shutdown"), "the application's shutdown never ran");
        // Together these two fix the order at the end: by the time of the shutdown the view is
        // already gone, but the plugins still exist.
        QVERIFY(rec["shutdown"]["view_gone"].get<bool>());
        QVERIFY(rec["shutdown"]["plugins_stand"].get<bool>());
    }

    void failsWithExitCodeOne_data()
    {
        QTest::addColumn<bool>("withLibrary");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("message");
        QTest::newRow("no display") << true << QStringLiteral("xcb") << QString()
                                    << QStringLiteral("no usable display: tried xcb (DISPLAY is not set)");
        // With no platform named, only the common start of the message is expected, not which
        // platforms were tried.
        QTest::newRow("no display, platform not named")
            << true << QString() << QString() << QStringLiteral("no usable display");
        // Here DISPLAY is set but no X server is expected to answer at that number, which must
        // read differently from a DISPLAY that is not set.
        QTest::newRow("X display that does not answer") << true << QStringLiteral("xcb") << QStringLiteral(":987")
                                                        << QStringLiteral("the X display :987 does not answer");
        // The offscreen platform gets past the display check, so the missing library is what ends
        // this run.
        QTest::newRow("no application library") << false << QStringLiteral("offscreen") << QString()
                                                << QStringLiteral("cannot load the application library");
    }

    void failsWithExitCodeOne()
    {
        QFETCH(bool, withLibrary);
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QString, message);
        install(withLibrary);
        QProcessEnvironment env = offscreen();
        // The environment is inherited from whoever runs the tests, so a desktop session's display
        // would let the host start. All four are removed first, including the platform set by
        // offscreen(), and then only what the row names is put back.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        // An empty value in a row means the variable stays unset, which is not the same as setting
        // it to an empty string.
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);

        const Run result = run({QStringLiteral("a")}, env);
        QVERIFY2(result.finished, result.errors.constData());
        // A normal exit with code 1 means the host ended by itself with an error; a crash would
        // show in the status.
        QCOMPARE(result.status, QProcess::NormalExit);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.errors.contains(message.toUtf8()), result.errors.constData());
        // The library never ran, so no window was ever shown.
        QVERIFY(!QFile::exists(record_));
    }
};

// The test itself opens no window, so a core application is enough and it starts without a
// display; only the child processes need a platform.
QTEST_GUILESS_MAIN(HostProcessTest)
#include "tst_host_process.moc"
