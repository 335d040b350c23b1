/*
 * Plays a scripted back office over HTTP or HTTPS. Each accepted socket becomes an HttpConnection
 * whose requests reach onRequest, which numbers and logs them, takes the first matching override
 * and works out an answer. That answer is written at once, after a timer, or when a later request
 * to the same endpoint has been answered; hanging requests are merely recorded. The counters and
 * lists of waiting requests are shared by all these paths, and reset raises a generation number so
 * that timers already running leave the new state alone.
 */
#include "testing/backoffice/backoffice_server.h"

#include "testing/backoffice/http_connection.h"

#include <QSslServer>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

constexpr int kHeldReleaseGapMs = 100;

HttpResponse webServerPage(int status)
{
    // A 404, for example, puts the number and its reason phrase in both the title and the heading.
    const QByteArray title = QByteArray::number(status) + ' ' + reasonPhrase(status);
    return HttpResponse::html(status, "<!DOCTYPE html>\n<html><head><title>" + title + "</title></head><body><h1>"
                                          + title + "</h1></body></html>\n");
}

} // namespace

BackofficeServer::BackofficeServer(QObject* parent) : QObject(parent) {}

BackofficeServer::~BackofficeServer()
{
    close();
}

bool BackofficeServer::listen(quint16 port, const std::optional<QSslConfiguration>& tls)
{
    // This also resets, so overrides and log entries from before listen are lost while routes and
    // paths stay. Overrides belong after this call.
    close();
    tls_ = tls.has_value();
    if (tls_) {
        auto ssl = std::make_unique<QSslServer>();
        ssl->setSslConfiguration(*tls);
        server_ = std::move(ssl);
    } else {
        server_ = std::make_unique<QTcpServer>();
    }
    // This signal comes once a connection is in the pending queue, which for QSslServer means
    // after the TLS handshake.
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, &BackofficeServer::onPendingConnection);
    // A failed listen keeps the server object, so errorString can still tell the reason.
    return server_->listen(QHostAddress::LocalHost, port);
}

void BackofficeServer::close()
{
    reset();
    if (server_)
        server_->close();
}

bool BackofficeServer::isListening() const
{
    return server_ && server_->isListening();
}

quint16 BackofficeServer::port() const
{
    return server_ ? server_->serverPort() : 0;
}

QUrl BackofficeServer::baseUrl() const
{
    // The port is the one actually bound, so this address is right even when listen was asked for
    // port 0. Without a running server it ends in port 0.
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(tls_ ? "https" : "http").arg(port()));
}

QString BackofficeServer::errorString() const
{
    return server_ ? server_->errorString() : QString();
}

void BackofficeServer::route(const QString& endpoint, RouteHandler handler)
{
    routes_.insert(endpoint, std::move(handler));
}

void BackofficeServer::servePath(const QString& path, RouteHandler handler)
{
    paths_.insert(path, std::move(handler));
}

void BackofficeServer::removeRoute(const QString& endpoint)
{
    routes_.remove(endpoint);
}

QStringList BackofficeServer::endpoints() const
{
    QStringList names = routes_.keys();
    // QHash gives its keys in no fixed order; sorting makes the list repeatable.
    names.sort();
    return names;
}

void BackofficeServer::addOverride(const QString& endpoint, ReplyOverride override)
{
    overrides_.append({endpoint, std::move(override)});
}

void BackofficeServer::answer(const QString& endpoint, int status, const QByteArray& body,
                              const QByteArray& contentType, int times)
{
    ReplyOverride o;
    o.response = HttpResponse::text(status, body, contentType);
    o.times = times;
    addOverride(endpoint, std::move(o));
}

void BackofficeServer::answerJson(const QString& endpoint, int status, const Json& body, int times)
{
    ReplyOverride o;
    o.response = HttpResponse::json(status, body);
    o.times = times;
    addOverride(endpoint, std::move(o));
}

void BackofficeServer::delay(const QString& endpoint, int ms, int times)
{
    ReplyOverride o;
    o.delayMs = ms;
    o.times = times;
    addOverride(endpoint, std::move(o));
}

void BackofficeServer::holdForLater(const QString& endpoint, int times)
{
    ReplyOverride o;
    o.holdForLater = true;
    o.times = times;
    addOverride(endpoint, std::move(o));
}

void BackofficeServer::closeWithoutAnswer(const QString& endpoint, int times)
{
    ReplyOverride o;
    o.action = ReplyOverride::Action::Close;
    o.times = times;
    addOverride(endpoint, std::move(o));
}

void BackofficeServer::hang(const QString& endpoint, int times)
{
    ReplyOverride o;
    o.action = ReplyOverride::Action::Hang;
    o.times = times;
    addOverride(endpoint, std::move(o));
}

void BackofficeServer::trickle(const QString& endpoint, int everyMs, std::optional<HttpResponse> response, int times)
{
    ReplyOverride o;
    o.trickleMs = everyMs;
    o.response = std::move(response);
    o.times = times;
    addOverride(endpoint, std::move(o));
}

void BackofficeServer::clearOverrides()
{
    overrides_.clear();
}

void BackofficeServer::releaseHeld()
{
    // The list is emptied before anything is written, because write searches held_ itself and
    // would otherwise schedule some of these answers a second time.
    const QList<Pending> held = std::exchange(held_, {});
    for (const Pending& p : held)
        write(p);
}

int BackofficeServer::pendingCount() const
{
    // delayed_ covers answers waiting on a timer, including held ones that have fallen due but are
    // not yet sent.
    return int(held_.size() + hanging_.size()) + delayed_;
}

void BackofficeServer::reset()
{
    // Timers cannot be recalled from here, so each compares the generation it started with and
    // returns without touching the counters zeroed below.
    ++generation_;
    overrides_.clear();
    held_.clear();
    hanging_.clear();
    delayed_ = 0;
    unanswered_ = 0;
    // The next request is numbered 1 again, in step with the emptied log.
    seq_ = 0;
    log_.clear();
    // The list is moved aside so that closing a connection cannot disturb the one being walked.
    // Connections deleted in the meantime show up as null.
    const QList<QPointer<HttpConnection>> open = std::exchange(connections_, {});
    for (const QPointer<HttpConnection>& c : open) {
        if (c)
            c->close();
    }
}

void BackofficeServer::onPendingConnection()
{
    // One signal may stand for several waiting connections, so the queue is drained.
    while (server_ && server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        if (!socket)
            break;
        auto* connection = new HttpConnection(socket, this);
        // Drops the entries of connections that have since been deleted, which keeps the list from
        // growing over a long run.
        connections_.removeAll(nullptr);
        connections_.append(connection);
        connect(connection, &HttpConnection::requestReady, this,
                [this, connection](const HttpRequest& request) { onRequest(connection, request); });
    }
}

void BackofficeServer::onRequest(HttpConnection* connection, const HttpRequest& received)
{
    HttpRequest request = received;
    // The number records arrival order; write compares it to decide which held answers are older.
    request.seq = ++seq_;
    log_.append(request);
    ++unanswered_;
    // Emitted before the override is chosen, so a directly connected slot can still add one that
    // applies to this very request.
    Q_EMIT requestReceived(request);

    const std::optional<ReplyOverride> o = takeOverride(request);
    if (o && o->action == ReplyOverride::Action::Close) {
        // A close settles the request, although answered is not emitted for it.
        --unanswered_;
        connection->closeWithoutAnswer();
        return;
    }
    if (o && o->action == ReplyOverride::Action::Hang) {
        // The request stays in unanswered_ and in pendingCount until reset, as nothing else takes
        // it off this list.
        hanging_.append({connection, request, {}});
        return;
    }

    // The answer is worked out on arrival, so a held or delayed answer reflects the state of that moment.
    Pending pending{connection, request, o && o->response ? *o->response : routeAnswer(request), o ? o->trickleMs : 0};
    // Holding wins over a delay when an override asks for both.
    if (o && o->holdForLater) {
        held_.append(std::move(pending));
    } else if (o && o->delayMs > 0) {
        ++delayed_;
        // Captured by value, so that the timer compares its own starting generation with the
        // current one.
        const quint64 generation = generation_;
        QTimer::singleShot(o->delayMs, this, [this, generation, pending = std::move(pending)] {
            if (generation != generation_)
                return;
            --delayed_;
            write(pending);
        });
    } else {
        write(pending);
    }
}

std::optional<ReplyOverride> BackofficeServer::takeOverride(const HttpRequest& request)
{
    for (qsizetype i = 0; i < overrides_.size(); ++i) {
        // The first match wins, so an unlimited override hides later ones for the same requests. A
        // request turned down by the endpoint or by the condition does not use up a count.
        auto& [endpoint, o] = overrides_[i];
        if (!endpoint.isEmpty() && endpoint != request.endpoint)
            continue;
        if (o.when && !o.when(request))
            continue;
        // Copied first, because removeAt invalidates the reference.
        ReplyOverride taken = o;
        // With times at 2, the first match leaves 1 and the second reaches 0 and removes the
        // entry. A times of 0 skips the countdown and stays until cleared.
        if (o.times > 0 && --o.times == 0)
            overrides_.removeAt(i);
        return taken;
    }
    return std::nullopt;
}

HttpResponse BackofficeServer::routeAnswer(const HttpRequest& request) const
{
    if (request.method != "GET" && request.method != "POST")
        return webServerPage(405);
    // Without an endpoint name the request is looked up as a plain path, which is served to GET; a
    // POST there gets 404, not 405.
    if (request.endpoint.isEmpty()) {
        const auto file = paths_.constFind(request.path);
        if (request.method != "GET" || file == paths_.constEnd())
            return webServerPage(404);
        return (*file)(request);
    }
    const auto it = routes_.constFind(request.endpoint);
    if (it == routes_.constEnd())
        return webServerPage(404);
    try {
        return (*it)(request);
    } catch (const std::exception& e) {
        // What a PHP back end shows when a script dies: an HTML page, not the envelope.
        return HttpResponse::html(500, QByteArray("<br />\n<b>Fatal error</b>: ") + e.what() + "<br />\n");
    }
}

void BackofficeServer::write(const Pending& pending)
{
    // The client may have left while the answer waited. The request still counts as answered and
    // the signal is still emitted.
    if (pending.connection)
        pending.connection->send(pending.response, pending.trickleMs);
    --unanswered_;
    Q_EMIT answered(pending.request, pending.response.status);

    // Answers held back for a later request go out once a later one to their endpoint has been answered,
    // a moment after it: the client reads its sockets on its own thread, so answers sent in one go could
    // still reach it in either order.
    QList<Pending> due;
    // The index moves on only when nothing was taken, since takeAt shifts the rest down. After
    // request 3 is answered, a held 2 to the same endpoint falls due, while a held 5 stays.
    for (qsizetype i = 0; i < held_.size();) {
        if (held_[i].request.endpoint == pending.request.endpoint && held_[i].request.seq < pending.request.seq)
            due.append(held_.takeAt(i));
        else
            ++i;
    }
    if (due.isEmpty())
        return;
    // The answers move from one counter to the other, so pendingCount does not dip while they wait
    // for the timer.
    delayed_ += int(due.size());
    const quint64 generation = generation_;
    QTimer::singleShot(kHeldReleaseGapMs, this, [this, generation, due] {
        if (generation != generation_)
            return;
        for (const Pending& p : due) {
            --delayed_;
            // Each of these goes through write in turn, so it may itself release still older
            // answers held for its endpoint.
            write(p);
        }
    });
}
