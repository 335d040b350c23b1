/*
 * Builds a server's TLS configuration around a certificate made on the spot by the openssl
 * program, and separately checks the default configuration's trusted roots against the system's
 * and the embedded ones.
 */
#include "tests/support/self_signed_tls.h"

#include "core/net/trusted_roots.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSslCertificate>
#include <QSslKey>

QSslConfiguration selfSignedServerTls(const QString& folder)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                   "self.key", "-out", "self.pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1"});
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0)
        return tls;
    QFile cert(QDir(folder).filePath(QStringLiteral("self.pem")));
    QFile key(QDir(folder).filePath(QStringLiteral("self.key")));
    if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
        return tls;
    tls.setLocalCertificate(QSslCertificate(cert.readAll(), QSsl::Pem));
    tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

QString trustGap(const QSslCertificate& refused)
{
    const QList<QSslCertificate> trusted = QSslConfiguration::defaultConfiguration().caCertificates();
    const QSet<QSslCertificate> distinct(trusted.cbegin(), trusted.cend());
    // The set drops repeats: three roots with one listed twice leave two, and the sizes differ.
    if (distinct.size() != trusted.size())
        return QStringLiteral("a root is trusted twice");
    const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    // Without this check an empty system list would pass the loop below with only the embedded
    // roots compared.
    if (system.isEmpty())
        return QStringLiteral("the system has no roots");
    for (const QSslCertificate& c : system + TrustedRoots::embedded()) {
        if (!distinct.contains(c))
            return QStringLiteral("not trusted: ") + c.subjectDisplayName();
    }
    return distinct.contains(refused) ? QStringLiteral("the refused certificate is trusted") : QString();
}
