// The trust the application installs at start without waiting for the system's roots: never more
// than the embedded roots until those are read, the whole trust (each root once) from the first
// TLS request on, and a server with a certificate nobody vouches for still refused.
#include "core/api/api_client.h"
#include "core/net/trusted_roots.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/self_signed_tls.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class TstTrustedRootsSoon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void trustsNoMoreThanTheEmbeddedRootsUntilTheSystemsAreRead()
    {
        TrustedRoots::installSoon();
        const QList<QSslCertificate> early = QSslConfiguration::defaultConfiguration().caCertificates();
        QCOMPARE(QSet<QSslCertificate>(early.cbegin(), early.cend()), [] {
            const QList<QSslCertificate> e = TrustedRoots::embedded();
            return QSet<QSslCertificate>(e.cbegin(), e.cend());
        }());
    }

    void refusesAServerNobodyVouchesForAndThenTrustsEveryRootOnce()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QSslConfiguration tls = selfSignedServerTls(dir.path());
        QVERIFY(!tls.localCertificate().isNull());

        TempStore store;
        TrustedRoots::installSoon();
        BackofficeServer server;
        QVERIFY(server.listen(0, tls));
        server.route(QStringLiteral("ping"), [](const HttpRequest&) { return Envelope::ok(Json{{"v", 1}}); });
        ApiClient::I().setApiBase(server.baseUrl().toString());
        ApiClient::I().setTimeouts({3000, 3000, 3000, 3000});
        const auto out = runTask(ApiClient::I().get(QStringLiteral("ping")));
        QVERIFY(!out.value);
        QCOMPARE(out.errorAs<ApiException>()->code(), QStringLiteral("ssl_error"));

        // The request waited for the system's roots: all of them and the embedded ones, each once.
        const QList<QSslCertificate> trusted = QSslConfiguration::defaultConfiguration().caCertificates();
        const QSet<QSslCertificate> distinct(trusted.cbegin(), trusted.cend());
        QCOMPARE(distinct.size(), trusted.size());
        const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
        QVERIFY(!system.isEmpty());
        for (const QSslCertificate& c : system + TrustedRoots::embedded())
            QVERIFY2(distinct.contains(c), qPrintable(c.subjectDisplayName()));
        QVERIFY(!distinct.contains(tls.localCertificate()));
        QCOMPARE(trusted.first(), system.first()); // the system's roots first, as before
    }
};

QTEST_MAIN(TstTrustedRootsSoon)
#include "tst_trusted_roots_soon.moc"
