// The application's start on an X server that has no other client, as under xvfb-run: it must
// reach its first frame every time. Such a server resets whenever its last client leaves and
// refuses connections meanwhile, so any connection opened and closed before Qt's own (a check
// that the display answers) made some starts abort before their first frame.

#include "tests/support/display/x_server.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TstStartOnABareServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyStartReachesItsFirstFrame()
    {
        display::XServer x;
        bool missing = false;
        if (const QString why = x.start(&missing); !why.isEmpty()) {
            if (missing)
                QSKIP(qPrintable(why));
            QFAIL(qPrintable(why));
        }
        x.letGo();
        QTemporaryDir home;
        QVERIFY(home.isValid());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "LD_PRELOAD"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.display()));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        // Nothing answers here: the first frame (the splash) comes before any request.
        env.insert(QStringLiteral("TOLVAREN_API_BASE"), QStringLiteral("http://127.0.0.1:9"));
        env.insert(QStringLiteral("TOLVAREN_QUIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
        // In a sanitized build: the X keyboard library's strndup of the server's names (not
        // NUL-terminated) is no fault of ours.
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   (asan.isEmpty() ? QString() : asan + u':') + QStringLiteral("strict_string_checks=0"));

        // On the old start about one start in three failed; ten in a row all but never pass it.
        for (int i = 0; i < 10; ++i) {
            QProcess app;
            app.setProcessEnvironment(env);
            app.start(QStringLiteral(TV_APP_BINARY), {});
            QVERIFY(app.waitForStarted(10000));
            QVERIFY2(app.waitForFinished(60000), "the application did not quit after its first frame");
            const QByteArray err = app.readAllStandardError();
            QVERIFY2(app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0,
                     qPrintable(QStringLiteral("start %1 ended with %2: %3")
                                    .arg(i)
                                    .arg(app.exitCode())
                                    .arg(QString::fromLocal8Bit(err.right(600)))));
            QVERIFY2(app.readAllStandardOutput().split('\n').contains("first-frame"),
                     qPrintable(QStringLiteral("start %1 quit without a first frame").arg(i)));
        }
    }
};

QTEST_GUILESS_MAIN(TstStartOnABareServer)
#include "tst_start_on_a_bare_server.moc"
