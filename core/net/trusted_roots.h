// The extra public roots every TLS connection of the process trusts beside the system's.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>

class TrustedRoots {
public:
    // Makes the process-wide default TLS configuration trust the system's roots plus the
    // embedded ones; every QNetworkAccessManager and socket made later picks it up.
    static void install();

    // As install(), without reading the system's roots now: they are read and join the default
    // configuration at the first ensureComplete(), that is at the first TLS request. Until then
    // the process trusts only the embedded roots, never more.
    static void installSoon();

    // Before a TLS request: the system's roots are in the default configuration once installSoon()
    // has been called (reads them on first call). Nothing when installSoon() was not called.
    // GUI thread only.
    static void ensureComplete();

    // The system's roots plus the embedded ones, built once.
    static QSslConfiguration context();

    // The roots embedded at build time (:/trusted-roots/*.pem); a file that fails to load is skipped.
    static QList<QSslCertificate> embedded();

    // Adds further roots to the process-wide trust (the test servers' own CA, for one).
    static void add(const QList<QSslCertificate>& roots);
};
