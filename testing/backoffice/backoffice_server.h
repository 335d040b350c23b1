// The local test back office: an HTTP/1.1 server on 127.0.0.1 that answers <base>/app/api_mobile/<endpoint>.php
// from a route table, with overrides that let a test shape any answer, delay it, reorder it or withhold it.
// It runs in the caller's event loop.
#pragma once

#include "testing/backoffice/http_message.h"
#include "testing/backoffice/request_log.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class HttpConnection;

using RouteHandler = std::function<HttpResponse(const HttpRequest&)>;

// What to do with the next matching request(s) instead of, or on top of, the route's own answer.
struct ReplyOverride {
    enum class Action {
        Answer, // send `response`, or the route's own answer when there is none
        Close,  // close the connection without a byte of answer
        Hang,   // never answer; the connection stays open until the client gives up
    };
    Action action = Action::Answer;
    std::optional<HttpResponse> response;
    int delayMs = 0;
    // Keep the answer back until a later request to the same endpoint has been answered (it follows 100 ms after).
    bool holdForLater = false;
    // Send the head at once, then the body one byte at a time with this many ms between bytes.
    int trickleMs = 0;
    // How many requests it applies to; 0 = every matching request until the overrides are cleared.
    int times = 0;
    // Only requests this accepts match; none = every request to the endpoint.
    std::function<bool(const HttpRequest&)> when;
};

class BackofficeServer : public QObject {
    Q_OBJECT
public:
    explicit BackofficeServer(QObject* parent = nullptr);
    ~BackofficeServer() override;

    // Port 0 picks a free one. With a TLS configuration the server speaks HTTPS only.
    bool listen(quint16 port = 0, const std::optional<QSslConfiguration>& tls = std::nullopt);
    void close();
    bool isListening() const;
    quint16 port() const;
    QUrl baseUrl() const; // "http://127.0.0.1:PORT" (https with TLS), without a trailing slash
    QString errorString() const;

    // Route table: one handler per endpoint name; a later route replaces an earlier one.
    void route(const QString& endpoint, RouteHandler handler);
    void removeRoute(const QString& endpoint);
    bool hasRoute(const QString& endpoint) const { return routes_.contains(endpoint); }
    QStringList endpoints() const;
    // A plain path of the origin ("/uploads/logo.png"), answered to GET, as the service's web
    // server answers its files and pages; a path no handler names answers the server's 404 page.
    void servePath(const QString& path, RouteHandler handler);

    // Overrides, tried in the order added; an empty endpoint matches every request.
    void addOverride(const QString& endpoint, ReplyOverride override);
    void answer(const QString& endpoint, int status, const QByteArray& body,
                const QByteArray& contentType = "application/json; charset=utf-8", int times = 0);
    void answerJson(const QString& endpoint, int status, const Json& body, int times = 0);
    void delay(const QString& endpoint, int ms, int times = 0);
    void holdForLater(const QString& endpoint, int times = 1);
    void closeWithoutAnswer(const QString& endpoint, int times = 0);
    void hang(const QString& endpoint, int times = 0);
    // The route's answer (or `response`), its body one byte every `everyMs` after the head.
    void trickle(const QString& endpoint, int everyMs, std::optional<HttpResponse> response = std::nullopt,
                 int times = 0);
    void clearOverrides();
    // Sends every held answer now, oldest first, without waiting for a later request.
    void releaseHeld();
    int heldCount() const { return int(held_.size()); }
    int pendingCount() const; // held, delayed and hanging requests
    // Requests received since the last reset that have had neither an answer nor a close.
    int unansweredCount() const { return unanswered_; }

    RequestLog& log() { return log_; }
    const RequestLog& log() const { return log_; }

    // Back to a fresh state: no overrides, nothing pending, empty log, every connection closed.
    // Routes stay.
    void reset();

Q_SIGNALS:
    void requestReceived(const HttpRequest& request);
    void answered(const HttpRequest& request, int status);

private:
    struct Pending {
        QPointer<HttpConnection> connection;
        HttpRequest request;
        HttpResponse response;
        int trickleMs = 0;
    };

    void onPendingConnection();
    void onRequest(HttpConnection* connection, const HttpRequest& request);
    std::optional<ReplyOverride> takeOverride(const HttpRequest& request);
    HttpResponse routeAnswer(const HttpRequest& request) const;
    void write(const Pending& pending);

    std::unique_ptr<QTcpServer> server_;
    QHash<QString, RouteHandler> routes_;
    QHash<QString, RouteHandler> paths_;
    QList<std::pair<QString, ReplyOverride>> overrides_;
    QList<QPointer<HttpConnection>> connections_;
    QList<Pending> held_;
    QList<Pending> hanging_;
    int delayed_ = 0;
    int unanswered_ = 0;
    quint64 generation_ = 0; // bumps on reset so that timers started before it fall silent
    int seq_ = 0;
    bool tls_ = false;
    RequestLog log_;
};
