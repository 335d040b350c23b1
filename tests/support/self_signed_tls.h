// A server's TLS set-up with a certificate nobody vouches for: made with openssl for 127.0.0.1
// in `folder`, for tests that a client refuses it.
#pragma once

#include <QSslConfiguration>
#include <QString>

// The server side, its certificate and key loaded; without a local certificate when openssl failed.
QSslConfiguration selfSignedServerTls(const QString& folder);

// What the process-wide default TLS configuration lacks of the whole trust: empty when it holds
// every system root and every embedded one, each once, and not `refused`; else the first gap.
QString trustGap(const QSslCertificate& refused);
