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

    // The system's roots plus the embedded ones, built once.
    static QSslConfiguration context();

    // The roots embedded at build time (:/trusted-roots/*.pem); a file that fails to load is skipped.
    static QList<QSslCertificate> embedded();

    // Adds further roots to the process-wide trust (the test servers' own CA, for one).
    static void add(const QList<QSslCertificate>& roots);
};
