// The notifier over a private bus connection to a stand-in notification service: the question of
// whether a service runs is not waited for, and a toast asked for before its answer waits for it.
#include "core/push/freedesktop_notifier.h"
#include "tests/support/task_runner.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusServer>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QVariantMap>

#include <memory>

// Answers the notification service's methods as the desktop's would; its first `refusals`
// questions get an error, and every answer to a question comes `answerDelayMs` late.
class StandInService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    int refusals = 0;
    int answerDelayMs = 0;
    int asked = 0;
    QStringList shown;

public Q_SLOTS:
    QString GetServerInformation()
    {
        ++asked;
        setDelayedReply(true);
        const QDBusMessage question = message();
        QDBusConnection bus = connection();
        const bool refuse = refusals > 0;
        if (refuse)
            --refusals;
        QTimer::singleShot(answerDelayMs, this, [question, bus, refuse]() mutable {
            bus.send(refuse ? question.createErrorReply(QDBusError::ServiceUnknown, QStringLiteral("not running"))
                            : question.createReply(QStringLiteral("stand-in")));
        });
        return {};
    }
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        Q_UNUSED(app);
        Q_UNUSED(replaces);
        Q_UNUSED(icon);
        Q_UNUSED(body);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        Q_UNUSED(timeout);
        shown.append(summary);
        return uint(shown.size());
    }
};

class TstFreedesktopNotifier : public QObject {
    Q_OBJECT

    std::unique_ptr<QDBusServer> server_;
    std::unique_ptr<StandInService> service_;
    QString name_;

    // A connection of the notifier's own to the stand-in, as the session bus would be.
    QDBusConnection connect_()
    {
        static int n = 0;
        name_ = QStringLiteral("tv-notifier-%1").arg(++n);
        QDBusConnection bus = QDBusConnection::connectToPeer(server_->address(), name_);
        [&] { QVERIFY2(bus.isConnected(), qPrintable(bus.lastError().message())); }();
        return bus;
    }

private Q_SLOTS:
    void init()
    {
        server_ = std::make_unique<QDBusServer>();
        QVERIFY(server_->isConnected());
        service_ = std::make_unique<StandInService>();
        connect(server_.get(), &QDBusServer::newConnection, this, [this](const QDBusConnection& peer) {
            QDBusConnection(peer).registerObject(QStringLiteral("/org/freedesktop/Notifications"), service_.get(),
                                                 QDBusConnection::ExportAllSlots);
        });
    }

    void cleanup()
    {
        QDBusConnection::disconnectFromPeer(name_);
        service_.reset();
        server_.reset();
    }

    void aToastAskedBeforeTheAnswerWaitsForIt_data()
    {
        QTest::addColumn<int>("refusals");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("questions");

        QTest::newRow("service answers") << 0 << true << 1;
        // Asked once more, as start-up always did, before giving up.
        QTest::newRow("starts at the second question") << 1 << true << 2;
        QTest::newRow("no service") << 2 << false << 2;
    }

    void aToastAskedBeforeTheAnswerWaitsForIt()
    {
        QFETCH(int, refusals);
        QFETCH(bool, shown);
        QFETCH(int, questions);
        service_->refusals = refusals;
        // Answered on this thread: a notifier that waited for the answer would wait in vain.
        service_->answerDelayMs = 150;

        FreedesktopNotifier notifier(connect_());
        notifier.initialise({QStringLiteral("Tolvaren"), QStringLiteral("Tolvaren.App"), {}}, {});
        QVERIFY(service_->shown.isEmpty());

        const auto outcome = runTask(notifier.show(7, QStringLiteral("Ready for pickup"), QStringLiteral("body"), {}));
        QVERIFY(outcome.finished);
        QCOMPARE(bool(outcome.error), !shown);
        QCOMPARE(service_->shown, shown ? QStringList{QStringLiteral("Ready for pickup")} : QStringList{});
        QCOMPARE(service_->asked, questions);

        // Once answered, a toast goes at once, or fails at once.
        const auto later = runTask(notifier.show(8, QStringLiteral("Second"), {}, {}));
        QCOMPARE(bool(later.error), !shown);
        QCOMPARE(service_->shown.size(), shown ? 2 : 0);
        QCOMPARE(service_->asked, questions);
    }
};

QTEST_MAIN(TstFreedesktopNotifier)
#include "tst_freedesktop_notifier.moc"
