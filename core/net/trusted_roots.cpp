#include "core/net/trusted_roots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>

namespace {

// Debian lists every system root twice (the bundle and the hashed folder): keep each once.
void appendNew(QList<QSslCertificate>& to, QSet<QSslCertificate>& seen, const QList<QSslCertificate>& from)
{
    for (const QSslCertificate& cert : from) {
        if (!cert.isNull() && !seen.contains(cert)) {
            seen.insert(cert);
            to.append(cert);
        }
    }
}

struct Trust {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> roots;
    QSet<QSslCertificate> seen;
    // installSoon() was called: the first TLS request reads the system's roots.
    bool armed = false;
    bool complete = false;

    // Setting the list turns off Qt's on-demand loading of system roots, so the system's roots
    // are read explicitly and kept first.
    void complete_()
    {
        if (complete)
            return;
        QList<QSslCertificate> all;
        QSet<QSslCertificate> allSeen;
        appendNew(all, allSeen, QSslConfiguration::systemCaCertificates());
        appendNew(all, allSeen, roots);
        roots = std::move(all);
        seen = std::move(allSeen);
        complete = true;
        conf.setCaCertificates(roots);
    }
};

Trust& trust()
{
    static Trust t = [] {
        Trust s;
        appendNew(s.roots, s.seen, TrustedRoots::embedded());
        return s;
    }();
    return t;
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
    Trust& t = trust();
    t.complete_();
    return t.conf;
}

void TrustedRoots::install()
{
    Trust& t = trust();
    t.complete_();
    QSslConfiguration::setDefaultConfiguration(t.conf);
}

void TrustedRoots::installSoon()
{
    Trust& t = trust();
    if (t.complete) {
        QSslConfiguration::setDefaultConfiguration(t.conf);
        return;
    }
    // Until the system's roots are read, the process trusts no more than the embedded roots. They
    // are read at the first TLS request: a run that speaks only plain http to this computer (the
    // demo, the tests) never carries them.
    QSslConfiguration early = t.conf;
    early.setCaCertificates(t.roots);
    QSslConfiguration::setDefaultConfiguration(early);
    t.armed = true;
}

void TrustedRoots::ensureComplete()
{
    Trust& t = trust();
    QCoreApplication* app = QCoreApplication::instance();
    if (t.complete || !t.armed || (app && QThread::currentThread() != app->thread()))
        return;
    install();
}

void TrustedRoots::add(const QList<QSslCertificate>& roots)
{
    Trust& t = trust();
    t.complete_();
    appendNew(t.roots, t.seen, roots);
    t.conf.setCaCertificates(t.roots);
    QSslConfiguration::setDefaultConfiguration(t.conf);
}
