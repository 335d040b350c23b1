// TLS trust over real HTTPS: the embedded roots are in the process-wide trust, a server whose
// certificate chains to an added root is accepted by every client, a self-signed one is refused.
#include "core/api/api_client.h"
#include "core/net/trusted_roots.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the openssl program from the PATH with dir as its working directory, so that bare file
// names in the arguments land there. Gives false when it cannot start, takes over 20 seconds or
// exits with an error, and then logs what it printed to its error output.
bool openssl(const QString& dir, const QStringList& args)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        qWarning("openssl %s: %s", qPrintable(args.join(' ')), p.readAllStandardError().constData());
        return false;
    }
    return true;
}

// A file that cannot be opened gives empty bytes, from which QSslCertificate builds a null
// certificate; initTestCase checks the CA for that.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Options for a new elliptic-curve key. -nodes leaves the key file without a passphrase, so
// QSslKey can read it directly.
const QStringList kEcKey = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};

} // namespace

class TstTrustedRoots : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    // Set once in initTestCase, but trusted only when the test of an added root calls add().
    QSslCertificate ca_;
    std::unique_ptr<TempStore> store_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    QSslConfiguration serverTls(const QString& cert, const QString& key) const
    {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.setLocalCertificate(QSslCertificate(readFile(path(cert)), QSsl::Pem));
        // The algorithm has to match the key made with kEcKey; QSslKey would not load an EC key as
        // another kind.
        c.setPrivateKey(QSslKey(readFile(path(key)), QSsl::Ec, QSsl::Pem));
        // This is the server's side: it asks the client for no certificate. The client still
        // checks the server's.
        c.setPeerVerifyMode(QSslSocket::VerifyNone);
        return c;
    }

    void startServer(BackofficeServer& server, const QString& cert, const QString& key)
    {
        // Port 0 lets the system pick a free port, so the base address is read from the server
        // only after listen().
        QVERIFY(server.listen(0, serverTls(cert, key)));
        server.route(QStringLiteral("ping"), [](const HttpRequest&) { return Envelope::ok(Json{{"v", 1}}); });
        ApiClient::I().setApiBase(server.baseUrl().toString());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const QString d = dir_.path();
        // A CA, a server certificate it signs for 127.0.0.1, and a self-signed one.
        QVERIFY(openssl(d, QStringList{"req", "-x509"} + kEcKey
                               + QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                                             "/CN=Tolvaren Test Root", "-addext", "basicConstraints=critical,CA:TRUE",
                                             "-addext", "keyUsage=critical,keyCertSign,cRLSign"}));
        // Makes only a key and a signing request; the certificate itself comes from the x509 call
        // further down, signed by the CA.
        QVERIFY(openssl(d, QStringList{"req"} + kEcKey
                               + QStringList{"-keyout", "srv.key", "-out", "srv.csr", "-subj", "/CN=127.0.0.1"}));
        // The names go into the certificate through this file. Both are needed: the test of an
        // added root reaches the server once as localhost and once by the base address.
        QFile ext(path(QStringLiteral("srv.ext")));
        QVERIFY(ext.open(QIODevice::WriteOnly));
        ext.write(
            "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
        ext.close();
        // -CAcreateserial writes the CA's serial number file when there is none, as in this new
        // folder.
        QVERIFY(openssl(d, {"x509", "-req", "-in", "srv.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                            "-out", "srv.pem", "-days", "2", "-extfile", "srv.ext"}));
        // The certificate carries the right address, so a refusal comes from its missing issuer
        // and not from a wrong name.
        QVERIFY(openssl(d, QStringList{"req", "-x509"} + kEcKey
                               + QStringList{"-keyout", "self.key", "-out", "self.pem", "-days", "2", "-subj",
                                             "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"}));
        ca_ = QSslCertificate(readFile(path(QStringLiteral("ca.pem"))), QSsl::Pem);
        QVERIFY(!ca_.isNull());
        // Done once and for the whole process; the tests below read or extend the trust it sets
        // up.
        TrustedRoots::install();
    }

    void init()
    {
        // Each test gets a new store, released in cleanup().
        store_ = std::make_unique<TempStore>();
        ApiClient::I().setTimeouts({3000, 3000, 3000, 3000});
    }

    void cleanup() { store_.reset(); }

    void embedsTheElevenRoots()
    {
        const QList<QSslCertificate> roots = TrustedRoots::embedded();
        QCOMPARE(roots.size(), 11);
        QStringList names;
        for (const QSslCertificate& c : roots) {
            QVERIFY(!c.isNull());
            QCOMPARE(c.issuerDisplayName(), c.subjectDisplayName()); // roots sign themselves
            names << c.subjectDisplayName();
        }
        names.removeDuplicates();
        // Eleven entries with one root listed twice would pass the size check above but leave ten
        // names here.
        QCOMPARE(names.size(), 11);
    }

    void theProcessTrustsSystemAndEmbeddedRoots()
    {
        const QList<QSslCertificate> trusted = QSslConfiguration::defaultConfiguration().caCertificates();
        for (const QSslCertificate& c : TrustedRoots::embedded())
            QVERIFY2(trusted.contains(c), qPrintable(c.subjectDisplayName()));
        const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
        QVERIFY(!system.isEmpty());
        // The first and the last entry serve as samples of the system's list; the embedded roots
        // above are checked one by one.
        QVERIFY(trusted.contains(system.first()));
        QVERIFY(trusted.contains(system.last()));
    }

    void acceptsAServerChainedToAnAddedRoot()
    {
        BackofficeServer server;
        startServer(server, QStringLiteral("srv.pem"), QStringLiteral("srv.key"));

        // Asked by another name: a connection keeps the trust it was opened with.
        ApiClient::I().setApiBase(QStringLiteral("https://localhost:%1").arg(server.port()));
        const auto before = runTask(ApiClient::I().get(QStringLiteral("ping")));
        // The CA is not trusted yet, so the handshake has to fail even though the name localhost
        // is in the certificate.
        QCOMPARE(before.errorAs<ApiException>()->code(), QStringLiteral("ssl_error"));
        QVERIFY(before.errorAs<ApiException>()->detail()->contains(QStringLiteral("bad SSL certificate")));

        TrustedRoots::add({ca_});
        // Back to the address from listen(): another host name means a new connection, which is
        // opened with the enlarged trust.
        ApiClient::I().setApiBase(server.baseUrl().toString());
        const auto after = runTask(ApiClient::I().get(QStringLiteral("ping")));
        // A request that succeeded carries no exception, so the text is built only when there is
        // an error.
        QVERIFY2(after.value, after.error ? qPrintable(after.errorAs<ApiException>()->toString()) : "");
        QCOMPARE(after.value->value("v", 0), 1);

        // Any other client of the process trusts it too.
        QNetworkAccessManager other;
        // This manager gets no TLS settings of its own, so it can accept the server only through
        // the process-wide default.
        QNetworkReply* reply =
            other.get(QNetworkRequest(QUrl(server.baseUrl().toString() + QStringLiteral("/app/api_mobile/ping.php"))));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 5000);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        delete reply;
    }

    void refusesASelfSignedServer()
    {
        BackofficeServer server;
        // Qt Test runs slots in the order they are declared, so the added CA is still trusted
        // here; it must not help a certificate it did not sign.
        startServer(server, QStringLiteral("self.pem"), QStringLiteral("self.key"));
        const auto out = runTask(ApiClient::I().get(QStringLiteral("ping")));
        QVERIFY(!out.value);
        QCOMPARE(out.errorAs<ApiException>()->code(), QStringLiteral("ssl_error"));
        // A refused certificate also counts as a network error, besides having its own code.
        QVERIFY(out.errorAs<ApiException>()->isNetwork());
    }
};

QTEST_MAIN(TstTrustedRoots)
#include "tst_trusted_roots.moc"
