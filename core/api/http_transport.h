// One HTTP exchange over QNetworkAccessManager with the client's own time-outs and redirect rule.
// Every HTTP status counts as an answer; only a missing answer is a failure.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class QHttpMultiPart;
class QNetworkAccessManager;

struct TransportTimeouts {
    int connectMs = 0; // 0: no limit
    int sendMs = 0;
    int receiveMs = 0; // on silence: every chunk that arrives restarts it
    // The whole exchange, redirects included, so that a server trickling a byte at a time
    // cannot hold a request for ever.
    int totalMs = 0;
};

struct TransportRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QHttpMultiPart* multipart = nullptr; // taken over by the exchange
    TransportTimeouts timeouts;
    // An answer body beyond this is not read on (0: no limit).
    qint64 maxBodyBytes = 0;
};

struct TransportAnswer {
    int status = 0;
    QUrl url; // after redirects
    QByteArray body;
    std::optional<QString> contentType;
    bool redirected = false;
    // The body went beyond the request's limit: reading stopped and `body` is empty.
    bool tooLarge = false;
    // A redirect to another origin took the credential headers off on the way, so the answer
    // says nothing about them.
    bool credentialsDropped = false;
};

struct TransportFailure {
    enum class Kind {
        ConnectTimeout,
        SendTimeout,
        ReceiveTimeout,
        BadCertificate,
        BadResponse,
        Cancel,
        ConnectionError,
        Unknown
    };
    enum class Cause {
        None,
        TlsHandshake,
        Tls,
        Socket
    };

    Kind kind = Kind::Unknown;
    Cause cause = Cause::None;
    QString causeText;
    QString message;

    bool isTimeout() const;
    // The kind's text, then ": " and the cause or else the message.
    QString describe() const;
};

struct TransportOutcome {
    QUrl url; // the address attempted last
    std::optional<TransportAnswer> answer;
    std::optional<TransportFailure> failure;
};

class HttpTransport {
public:
    // Headers whose value is a credential; they never follow a redirect to another origin.
    static bool isCredentialHeader(const QByteArray& name);

    // Follows redirects of GET and HEAD to http and https addresses (never from https to http,
    // at most five); any other 3xx is the answer.
    static QCoro::Task<TransportOutcome> run(QNetworkAccessManager* nam, TransportRequest req);

    // Exchanges begun and not yet ended, in this process.
    static int running();
};
