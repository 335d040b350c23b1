#include "core/net/trusted_roots.h"

#include <QDir>
#include <QFile>

namespace {

QSslConfiguration& built()
{
    static QSslConfiguration conf = [] {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        // Setting the list turns off Qt's on-demand loading of system roots, so the system's
        // roots are read explicitly and kept first.
        QList<QSslCertificate> roots = QSslConfiguration::systemCaCertificates();
        for (const QSslCertificate& cert : TrustedRoots::embedded()) {
            if (!roots.contains(cert))
                roots.append(cert);
        }
        c.setCaCertificates(roots);
        return c;
    }();
    return conf;
}

} // namespace

QList<QSslCertificate> TrustedRoots::embedded()
{
    QList<QSslCertificate> out;
    const QDir dir(QStringLiteral(":/trusted-roots"));
    const QStringList names = dir.entryList({QStringLiteral("*.pem")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QList<QSslCertificate> certs = QSslCertificate::fromData(f.readAll(), QSsl::Pem);
        if (certs.size() == 1 && !certs.first().isNull())
            out.append(certs.first());
    }
    return out;
}

QSslConfiguration TrustedRoots::context()
{
    return built();
}

void TrustedRoots::install()
{
    QSslConfiguration::setDefaultConfiguration(built());
}

void TrustedRoots::add(const QList<QSslCertificate>& roots)
{
    QSslConfiguration& conf = built();
    QList<QSslCertificate> all = conf.caCertificates();
    for (const QSslCertificate& cert : roots) {
        if (!cert.isNull() && !all.contains(cert))
            all.append(cert);
    }
    conf.setCaCertificates(all);
    QSslConfiguration::setDefaultConfiguration(conf);
}
