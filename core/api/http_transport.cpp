/*
 * Runs one HTTP exchange as a coroutine: each turn of the loop sends a request, gives the reply a
 * ReplyWatch and suspends until the reply has finished. The watch follows the reply's signals from
 * connecting through sending to receiving, and aborts it on a time-out or an oversized body,
 * noting which it was. After the resume the loop reads those notes before the reply's own error.
 * It then returns an answer or a failure, or goes round again for a redirect, with the overall
 * deadline still running.
 */
#include "core/api/http_transport.h"

#include "core/net/trusted_roots.h"

#include <QDeadlineTimer>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QSslError>
#include <QTimer>

#include <algorithm>

#include <qcoro/qcoronetworkreply.h>

namespace {

// Turns 0 to 5 of the loop may send, so one exchange makes at most six requests, and a sixth
// redirect is a failure.
constexpr int kMaxRedirects = 5;

// Watches one reply through its phases (connecting, sending, receiving) and aborts it when
// the phase's time-out runs out, at the request's overall deadline, or when the body grows
// beyond its limit.
class ReplyWatch : public QObject {
public:
    // The watch is a child of the reply and its timers are members, so all of them go when the
    // reply is deleted.
    ReplyWatch(QNetworkReply* reply, const TransportTimeouts& t, bool hasUpload, std::optional<qint64> leftMs,
               qint64 maxBodyBytes)
        : QObject(reply), reply_(reply), t_(t), hasUpload_(hasUpload), maxBodyBytes_(maxBodyBytes)
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &ReplyWatch::expire);
        if (leftMs) {
            deadline_.setSingleShot(true);
            connect(&deadline_, &QTimer::timeout, this, [this] {
                deadlineHit_ = true;
                expire();
            });
            // The time left may have sunk to 0 by now; the floor of 1 keeps the interval positive.
            deadline_.start(int(std::max<qint64>(*leftMs, 1)));
        }
        // This comes for TLS only. Over plain http the connect phase is ended by one of the
        // signals below.
        connect(reply, &QNetworkReply::encrypted, this, &ReplyWatch::connected);
        connect(reply, &QNetworkReply::requestSent, this, [this] {
            connected();
            sent();
        });
        connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 done, qint64 total) {
            // A report of 0 bytes does not prove that there is a connection, so it leaves the
            // connect phase running. Later reports restart the send limit, which therefore
            // measures a stall and not the length of the whole upload.
            if (done <= 0)
                return;
            connected();
            if (total > 0 && done >= total)
                sent();
            else if (phase_ == Phase::Sending)
                arm(t_.sendMs);
        });
        // The head arrives before the body, so an announced length can end the exchange early:
        // with a limit of 1000 and a Content-Length of 5000 the reply is aborted here.
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            received();
            status_ = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid())
                checkSize(length.toLongLong());
        });
        connect(reply, &QNetworkReply::readyRead, this, &ReplyWatch::received);
        // Counting the bytes as they come covers answers that announce no length.
        connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 done, qint64) {
            received();
            checkSize(done);
        });
        connect(reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) {
            QStringList texts;
            for (const QSslError& e : errors)
                texts << e.errorString();
            certRejected_ = texts.join(QStringLiteral("; "));
        });
        arm(t_.connectMs);
    }

    std::optional<TransportFailure::Kind> expired() const { return expired_; }
    bool deadlineHit() const { return deadlineHit_; }
    bool tooLarge() const { return tooLarge_; }
    // The status of the answer's head, kept for an answer cut off for its size.
    const QVariant& status() const { return status_; }
    const std::optional<QString>& certRejected() const { return certRejected_; }
    bool connectedYet() const { return phase_ != Phase::Connecting; }

private:
    enum class Phase {
        Connecting,
        Sending,
        Receiving
    };

    // Restarts the phase timer. With no limit the timer must be stopped, or the limit of the phase
    // before would run on.
    void arm(int ms)
    {
        if (ms > 0)
            timer_.start(ms);
        else
            timer_.stop();
    }

    // Several signals call this, and only the first has an effect. Without an upload or a send
    // limit the phase goes straight to Receiving.
    void connected()
    {
        if (phase_ != Phase::Connecting)
            return;
        if (hasUpload_ && t_.sendMs > 0) {
            phase_ = Phase::Sending;
            arm(t_.sendMs);
        } else {
            phase_ = Phase::Receiving;
            arm(t_.receiveMs);
        }
    }

    // The early return keeps a repeated signal from restarting the receive limit.
    void sent()
    {
        if (phase_ == Phase::Receiving)
            return;
        phase_ = Phase::Receiving;
        arm(t_.receiveMs);
    }

    // Anything from the server is taken as proof that connecting and sending are over, even if
    // their own signals did not come.
    void received()
    {
        connected();
        sent();
        arm(t_.receiveMs); // the receive limit is on silence, so every chunk restarts it
    }

    // A body of exactly the limit passes, one byte more does not. The flag is set before abort(),
    // because aborting emits signals that can lead back into this object.
    void checkSize(qint64 bytes)
    {
        if (maxBodyBytes_ <= 0 || bytes <= maxBodyBytes_ || tooLarge_ || expired_)
            return;
        tooLarge_ = true;
        timer_.stop();
        deadline_.stop();
        if (reply_)
            reply_->abort();
    }

    // Both timers end here, and the phase at that moment gives the kind, also for the overall
    // deadline. Of expired_ and tooLarge_ the first to be set wins, so a reply has one reason for
    // its abort.
    void expire()
    {
        if (expired_ || tooLarge_)
            return;
        timer_.stop();
        deadline_.stop();
        switch (phase_) {
        case Phase::Connecting:
            expired_ = TransportFailure::Kind::ConnectTimeout;
            break;
        case Phase::Sending:
            expired_ = TransportFailure::Kind::SendTimeout;
            break;
        case Phase::Receiving:
            expired_ = TransportFailure::Kind::ReceiveTimeout;
            break;
        }
        if (reply_)
            reply_->abort();
    }

    QPointer<QNetworkReply> reply_;
    TransportTimeouts t_;
    bool hasUpload_;
    qint64 maxBodyBytes_;
    Phase phase_ = Phase::Connecting;
    QTimer timer_;
    QTimer deadline_;
    bool deadlineHit_ = false;
    bool tooLarge_ = false;
    QVariant status_;
    std::optional<TransportFailure::Kind> expired_;
    std::optional<QString> certRejected_;
};

// Qt also reports an HTTP status as an error (400 as a protocol error, 407 as a proxy one);
// with a status in hand only a network-layer error means the answer did not fully arrive.
bool answered(const QVariant& status, QNetworkReply::NetworkError e)
{
    // Values 1 to 99 are Qt's network-layer errors. A 404 comes with error 203 and counts as an
    // answer; a 200 whose connection broke off has error 2 and does not.
    return status.isValid() && !(e >= 1 && e <= 99);
}

QString timeoutMessage(int ms)
{
    return QStringLiteral("no progress within %1 ms").arg(ms);
}

QString deadlineMessage(int ms)
{
    return QStringLiteral("no complete answer within %1 ms").arg(ms);
}

// QUrl keeps the scheme in lower case, so an exact comparison is enough.
bool isWebScheme(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// The order of the tests matters. An abort by the watch leaves OperationCanceledError on the
// reply, which the switch would turn into Cancel, so the watch is asked first.
TransportFailure failureOf(QNetworkReply* reply, const ReplyWatch& watch, const TransportTimeouts& t)
{
    TransportFailure f;
    const QNetworkReply::NetworkError e = reply->error();
    const QString text = reply->errorString();
    if (const auto kind = watch.expired()) {
        f.kind = *kind;
        // The deadline can strike in any phase, so its message names the total limit: with
        // connectMs 5000 and totalMs 3000 a stalled connection reports 3000 ms.
        if (watch.deadlineHit())
            f.message = deadlineMessage(t.totalMs);
        else
            f.message = timeoutMessage(*kind == TransportFailure::Kind::ConnectTimeout ? t.connectMs
                                       : *kind == TransportFailure::Kind::SendTimeout  ? t.sendMs
                                                                                       : t.receiveMs);
        return f;
    }
    // A rejected certificate also ends as a failed handshake, so it has to be taken out before the
    // switch to get a kind of its own.
    if (const auto& rejected = watch.certRejected()) {
        f.kind = TransportFailure::Kind::BadCertificate;
        f.cause = TransportFailure::Cause::TlsHandshake;
        f.causeText = *rejected;
        return f;
    }
    switch (e) {
    // These time-outs come from the network layer and not from the watch, so the phase reached
    // decides between connecting and receiving.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        f.kind = watch.connectedYet() ? TransportFailure::Kind::ReceiveTimeout : TransportFailure::Kind::ConnectTimeout;
        f.message = text;
        break;
    case QNetworkReply::SslHandshakeFailedError:
        f.kind = TransportFailure::Kind::ConnectionError;
        f.cause = TransportFailure::Cause::TlsHandshake;
        f.causeText = text;
        break;
    // The watch's own aborts are dealt with before this point, so this one came from elsewhere.
    case QNetworkReply::OperationCanceledError:
        f.kind = TransportFailure::Kind::Cancel;
        f.message = text;
        break;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        f.kind = TransportFailure::Kind::ConnectionError;
        f.cause = TransportFailure::Cause::Socket;
        f.causeText = text;
        break;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
        f.kind = TransportFailure::Kind::BadResponse;
        f.message = text;
        break;
    default:
        f.kind = TransportFailure::Kind::Unknown;
        f.message = text;
        break;
    }
    return f;
}

// Host names ignore case, and a missing port counts as the scheme's default: https without a port
// equals https on port 443, but http and https on the same host differ.
bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
                  == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// A plain int without a lock, so exchanges have to begin and end on one thread.
int& runningCount()
{
    static int count = 0;
    return count;
}

} // namespace

bool TransportFailure::isTimeout() const
{
    return kind == Kind::ConnectTimeout || kind == Kind::SendTimeout || kind == Kind::ReceiveTimeout;
}

// The cause goes before the message, and only one of them is appended. A silent server with a
// 15000 ms limit gives "receive timeout: no progress within 15000 ms".
QString TransportFailure::describe() const
{
    QString out;
    switch (kind) {
    case Kind::ConnectTimeout:
        out = QStringLiteral("connection timeout");
        break;
    case Kind::SendTimeout:
        out = QStringLiteral("send timeout");
        break;
    case Kind::ReceiveTimeout:
        out = QStringLiteral("receive timeout");
        break;
    case Kind::BadCertificate:
        out = QStringLiteral("bad SSL certificate");
        break;
    case Kind::BadResponse:
        out = QStringLiteral("error");
        break;
    case Kind::Cancel:
        out = QStringLiteral("cancelled");
        break;
    case Kind::ConnectionError:
        out = QStringLiteral("connection error");
        break;
    case Kind::Unknown:
        out = QStringLiteral("error");
        break;
    }
    if (!causeText.isEmpty())
        out += QStringLiteral(": ") + causeText;
    else if (!message.isEmpty())
        out += QStringLiteral(": ") + message;
    return out;
}

// Header names ignore case, hence the lower-casing. A new kind of credential header must be added
// here, or it would be sent on to other origins after a redirect.
bool HttpTransport::isCredentialHeader(const QByteArray& name)
{
    const QByteArray n = name.toLower();
    return n == "authorization" || n == "x-auth-token" || n == "cookie" || n == "proxy-authorization";
}

int HttpTransport::running()
{
    return runningCount();
}

// The request is taken by value because the coroutine reads it after suspensions, when a caller's
// temporary would be gone.
QCoro::Task<TransportOutcome> HttpTransport::run(QNetworkAccessManager* nam, TransportRequest req)
{
    ++runningCount();
    // The guard lowers the count on each way out, also when the coroutine is destroyed while it is
    // suspended.
    const auto ended = qScopeGuard([] { --runningCount(); });
    TransportOutcome out;
    const QUrl origin = req.url;
    QUrl url = req.url;
    bool credentials = true;
    bool redirected = false;
    const bool follows = req.method == "GET" || req.method == "HEAD";
    // Made once, ahead of the loop, so the hops share it: with totalMs 10000 a first hop of 4000
    // ms leaves about 6000 ms for the second.
    const std::optional<QDeadlineTimer> deadline =
        req.timeouts.totalMs > 0 ? std::optional<QDeadlineTimer>(QDeadlineTimer(req.timeouts.totalMs)) : std::nullopt;

    for (int hop = 0;; ++hop) {
        out.url = url;
        if (deadline && deadline->hasExpired()) {
            out.failure = TransportFailure{TransportFailure::Kind::ReceiveTimeout,
                                           TransportFailure::Cause::None,
                                           {},
                                           deadlineMessage(req.timeouts.totalMs)};
            co_return out;
        }
        // This stands inside the loop because a redirect can lead from http to https, and before
        // the request because sending it starts the handshake.
        if (url.scheme() == QLatin1String("https"))
            TrustedRoots::ensureComplete();
        QNetworkRequest r(url);
        // Qt would otherwise follow redirects by itself, and the checks on scheme, origin and
        // count below would not see them.
        r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        for (const auto& [name, value] : req.headers) {
            if (!credentials && isCredentialHeader(name))
                continue;
            r.setRawHeader(name, value);
        }

        QNetworkReply* reply = nullptr;
        // A multipart body is posted whatever req.method says, so the caller has to set "POST":
        // `hasUpload` and `follows` go by that string.
        if (req.multipart) {
            reply = nam->post(r, req.multipart);
            // Qt reads the parts while it sends, so they must live as long as the reply. Clearing
            // the pointer keeps a later turn from using them again.
            req.multipart->setParent(reply);
            req.multipart = nullptr;
        } else if (req.method == "GET") {
            reply = nam->get(r);
        } else if (req.method == "POST") {
            reply = nam->post(r, req.body);
        } else {
            reply = nam->sendCustomRequest(r, req.method, req.body);
        }
        const bool hasUpload = req.method != "GET" && req.method != "HEAD";
        auto* watch = new ReplyWatch(reply, req.timeouts, hasUpload,
                                     deadline ? std::optional<qint64>(deadline->remainingTime()) : std::nullopt,
                                     req.maxBodyBytes);
        // The reply can be destroyed during the suspension, for instance together with its
        // manager. The watch goes with it, so neither may be touched once this pointer is null.
        QPointer<QNetworkReply> guard(reply);

        co_await reply;
        if (!guard) {
            out.failure = TransportFailure{
                TransportFailure::Kind::Cancel, TransportFailure::Cause::None, {}, QStringLiteral("request dropped")};
            co_return out;
        }
        // The deletion waits for the event loop, so the reply and its watch stay usable for the
        // rest of this turn.
        reply->deleteLater();

        // This comes before the failure test, since the aborted reply carries a cancel error
        // although the server did answer.
        if (watch->tooLarge()) {
            TransportAnswer a;
            a.redirected = redirected;
            a.status = watch->status().toInt();
            a.url = reply->url();
            if (reply->hasRawHeader("Content-Type"))
                a.contentType = QString::fromLatin1(reply->rawHeader("Content-Type"));
            a.tooLarge = true;
            a.credentialsDropped = !credentials;
            out.answer = a;
            co_return out;
        }

        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (watch->expired() || watch->certRejected() || !answered(status, reply->error())) {
            out.failure = failureOf(reply, *watch, req.timeouts);
            co_return out;
        }

        const int code = status.toInt();
        const QByteArray location = reply->rawHeader("Location");
        // A 304 has no target to go to, and a 3xx without a Location cannot be followed, so both
        // are returned as answers.
        if (follows && code >= 300 && code < 400 && code != 304 && !location.isEmpty()) {
            // A relative target is resolved against the current hop, not the first address: "/b"
            // seen at "/a/x" gives "/b" on the host that sent it.
            const QUrl next = url.resolved(QUrl::fromEncoded(location));
            const bool downgrade = url.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https");
            // Never to file:, data: or any other scheme the network layer would open.
            if (next.isValid() && isWebScheme(next) && !downgrade) {
                if (hop + 1 > kMaxRedirects) {
                    out.failure = TransportFailure{TransportFailure::Kind::BadResponse,
                                                   TransportFailure::Cause::None,
                                                   {},
                                                   QStringLiteral("redirect limit exceeded")};
                    co_return out;
                }
                // The comparison is with the first address, and the flag is not set back: a chain
                // that leaves the origin and returns to it goes on without credentials.
                if (!sameOrigin(next, origin))
                    credentials = false;
                url = next;
                redirected = true;
                continue;
            }
        }

        // A redirect that was refused for its scheme falls through to here, and its 3xx becomes
        // the answer.
        TransportAnswer a;
        a.redirected = redirected;
        a.status = code;
        a.url = reply->url();
        a.body = reply->readAll();
        a.credentialsDropped = !credentials;
        const QByteArray ct = reply->rawHeader("Content-Type");
        // An absent header leaves the type unset, which is not the same as an empty one.
        if (reply->hasRawHeader("Content-Type"))
            a.contentType = QString::fromLatin1(ct);
        out.answer = a;
        co_return out;
    }
}
