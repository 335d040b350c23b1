// An exception thrown by an event handler, caught by the notify override of the application
// object the way the host wraps event dispatch: logged once per error, and the loop goes on.
#include "core/utils/error_log.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

// Takes no argument, so the exception can reach it only as the one being handled: call it from
// inside a catch block.
extern "C" void tolvaren_app_dispatch_error();

namespace {

class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    // Every event of the application passes here, so a throw ends at this frame instead of
    // unwinding through Qt's event loop.
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            tolvaren_app_dispatch_error();
            return false;
        }
    }
};

class Throwing : public QWidget {
public:
    int handled = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            // Counted before the throw, so the first message ends in "#1" and the second in "#2".
            ++handled;
            throw std::runtime_error("handler failed #" + std::to_string(handled));
        }
        return QWidget::event(e);
    }
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstDispatchGuard : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(tmp_.isValid());
        qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
    }

    void eachEscapingErrorIsOneEntry()
    {
        Throwing w;
        QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
        // Reaches 2 only if the loop outlived the first exception.
        QTRY_COMPARE(w.handled, 2);
        // A few more turns of the loop, so that an entry written late would still be counted
        // below.
        QTest::qWait(20);
        const QByteArray log = readAll(ErrorLog::path());
        QCOMPARE(log.count("handler failed #1"), 1);
        QCOMPARE(log.count("handler failed #2"), 1);
        QVERIFY(log.indexOf("handler failed #1") < log.indexOf("handler failed #2"));
        // Still dispatching.
        bool later = false;
        QTimer::singleShot(0, &w, [&] { later = true; });
        QTRY_VERIFY(later);
    }
};

int main(int argc, char** argv)
{
    // Built by hand because QTEST_MAIN would create a plain QApplication, without the notify
    // override under test.
    GuardedApplication app(argc, argv);
    TstDispatchGuard test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_dispatch_guard.moc"
