/*
 * Turns the byte stream of one socket into requests and writes each answer before the next request
 * is taken up. Incoming bytes collect in buffer_; processBuffer() cuts one complete request off
 * the front, raises busy_ and emits requestReady, and the answer comes back through send(). Once
 * the answer is written, finishAnswer() lowers busy_ and either ends the connection or parses what
 * is already buffered. While busy_ is up, arriving bytes are only stored, which keeps answers in
 * the order of their requests.
 */
#include "testing/backoffice/http_connection.h"

namespace {

constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
constexpr qsizetype kMaxBodyBytes = 64 * 1024 * 1024;

} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, QObject* parent) : QObject(parent), socket_(socket)
{
    // As a child the socket is destroyed with this object.
    socket->setParent(this);
    // Answers go out whole in one write; without this a keep-alive answer larger than a segment
    // waited for the client's delayed acknowledgement (about 40 ms each).
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    // Deferred deletion, because the signal can fire inside a socket call made by this object's
    // own methods, which must still be able to return.
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    // Data may have arrived before we connected (a TLS socket hands over after its handshake).
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpConnection::onReadyRead, Qt::QueuedConnection);
}

void HttpConnection::onReadyRead()
{
    if (!socket_)
        return;
    buffer_.append(socket_->readAll());
    processBuffer();
}

void HttpConnection::processBuffer()
{
    if (busy_ || !socket_ || buffer_.isEmpty())
        return;
    HttpRequest request;
    int badStatus = 400;
    switch (parseOne(request, badStatus)) {
    case Parse::Incomplete:
        return;
    case Parse::Bad:
        fail(badStatus);
        return;
    case Parse::Done:
        // Raised before the emit: a directly connected receiver may call send() inside it, and
        // finishAnswer() then lowers the flag and re-enters processBuffer().
        busy_ = true;
        Q_EMIT requestReady(request);
        return;
    }
}

// Removes a request from the buffer only once it is whole, so after Incomplete the next arrival
// parses the same bytes again from the start. `badStatus` is written only for 413 and 431; other
// Bad results leave the caller's 400.
HttpConnection::Parse HttpConnection::parseOne(HttpRequest& out, int& badStatus)
{
    // Clients may send blank lines between requests.
    while (buffer_.startsWith("\r\n"))
        buffer_.remove(0, 2);
    const qsizetype headerEnd = buffer_.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        // Stops a client that never ends its headers from growing the buffer without limit.
        if (buffer_.size() > kMaxHeaderBytes) {
            badStatus = 431;
            return Parse::Bad;
        }
        return Parse::Incomplete;
    }

    // Splitting at the line feed leaves a carriage return on each line, which trimmed() takes off.
    const QList<QByteArray> lines = buffer_.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return Parse::Bad;
    out.method = requestLine[0];
    out.target = requestLine[1];
    out.version = requestLine[2];
    out.headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        // Rejects a line without a colon (-1) as well as one with an empty name (0).
        if (colon <= 0)
            return Parse::Bad;
        out.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    const qsizetype bodyStart = headerEnd + 4;
    // With neither a chunked body nor a Content-Length, the request ends right after its headers.
    qsizetype end = bodyStart;
    const QByteArray transfer = out.header("Transfer-Encoding").value_or(QByteArray()).toLower();
    if (transfer.contains("chunked")) {
        if (!takeChunkedBody(bodyStart, out.rawBody, end)) {
            if (buffer_.size() > kMaxBodyBytes) {
                badStatus = 413;
                return Parse::Bad;
            }
            return Parse::Incomplete;
        }
    } else if (const auto length = out.header("Content-Length")) {
        bool ok = false;
        const qlonglong size = length->toLongLong(&ok);
        if (!ok || size < 0)
            return Parse::Bad;
        if (size > kMaxBodyBytes) {
            badStatus = 413;
            return Parse::Bad;
        }
        // With bodyStart 104 and size 20, the buffer must hold 124 bytes before the body is taken.
        if (buffer_.size() - bodyStart < size) {
            // curl holds back larger bodies until it hears this (or a second passes).
            if (!continueSent_ && out.header("Expect").value_or(QByteArray()).toLower() == "100-continue") {
                // Each arrival parses the request anew and passes here again, so the flag keeps
                // the interim answer to one per body.
                continueSent_ = true;
                socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
            }
            return Parse::Incomplete;
        }
        continueSent_ = false;
        out.rawBody = buffer_.mid(bodyStart, size);
        end = bodyStart + size;
    }
    // Bytes past `end` belong to the next request and stay.
    buffer_.remove(0, end);

    const QByteArray connection = out.header("Connection").value_or(QByteArray()).toLower();
    // HTTP/1.1 stays open unless told to close; HTTP/1.0 closes unless asked to keep alive.
    closeAfter_ = connection.contains("close") || (out.version == "HTTP/1.0" && !connection.contains("keep-alive"));
    out.decode();
    return Parse::Done;
}

// A chunked body starting at `from`; false while the last chunk has not arrived (or the framing is broken,
// which then shows as a request that never completes and hits the size limit).
bool HttpConnection::takeChunkedBody(qsizetype from, QByteArray& body, qsizetype& end) const
{
    body.clear();
    qsizetype pos = from;
    while (true) {
        const qsizetype lineEnd = buffer_.indexOf("\r\n", pos);
        if (lineEnd < 0)
            return false;
        bool ok = false;
        // The size is hexadecimal and anything after a semicolon is dropped: "1A;x=y" gives 26.
        const qlonglong size = buffer_.mid(pos, lineEnd - pos).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
            return false;
        pos = lineEnd + 2;
        if (size == 0) {
            // Trailers, if any, end with an empty line.
            const qsizetype trailerEnd = buffer_.indexOf("\r\n", pos);
            if (trailerEnd < 0)
                return false;
            if (trailerEnd == pos) {
                end = pos + 2;
                return true;
            }
            const qsizetype blank = buffer_.indexOf("\r\n\r\n", pos);
            if (blank < 0)
                return false;
            end = blank + 4;
            return true;
        }
        // The 2 is the line break after the data. For "4\r\nWiki\r\n" at the buffer's start, pos
        // is 3, so 9 bytes are needed and the next chunk starts at 9.
        if (buffer_.size() < pos + size + 2)
            return false;
        body.append(buffer_.mid(pos, size));
        pos += size + 2;
    }
}

void HttpConnection::send(const HttpResponse& response, int trickleMs)
{
    if (!socket_)
        return;
    // HTTP gives these statuses no body; on a kept connection the client would read stray bytes as
    // the start of the next answer.
    const bool noBody =
        response.status == 204 || response.status == 304 || (response.status >= 100 && response.status < 200);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.isEmpty())
        head += "Content-Type: " + response.contentType + "\r\n";
    if (!noBody)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += closeAfter_ ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    head += "\r\n";
    // busy_ stays up after this return until trickleNext() has written the last byte, so buffered
    // requests wait.
    if (!noBody && trickleMs > 0 && !response.body.isEmpty()) {
        socket_->write(head);
        trickling_ = response.body;
        if (!trickleTimer_) {
            trickleTimer_ = new QTimer(this);
            connect(trickleTimer_, &QTimer::timeout, this, &HttpConnection::trickleNext);
        }
        trickleTimer_->start(trickleMs);
        return;
    }
    if (!noBody)
        head += response.body;
    socket_->write(head);
    finishAnswer();
}

void HttpConnection::trickleNext()
{
    if (!socket_ || trickling_.isEmpty()) {
        trickleTimer_->stop();
        return;
    }
    socket_->write(trickling_.left(1));
    trickling_.remove(0, 1);
    if (trickling_.isEmpty()) {
        trickleTimer_->stop();
        finishAnswer();
    }
}

void HttpConnection::finishAnswer()
{
    // Must come before processBuffer(), which returns at once while the flag is up.
    busy_ = false;
    if (closeAfter_) {
        // Lets bytes already written go out before the socket closes.
        socket_->disconnectFromHost();
        return;
    }
    processBuffer();
}

void HttpConnection::closeWithoutAnswer()
{
    busy_ = false;
    buffer_.clear();
    if (socket_)
        socket_->disconnectFromHost();
}

void HttpConnection::close()
{
    // Unlike disconnectFromHost(), this discards whatever has not been sent yet.
    if (socket_)
        socket_->abort();
}

void HttpConnection::fail(int status)
{
    // After a bad request there is no telling where the next one begins, so the rest is dropped
    // and the connection ends. Set before send(), which picks the Connection header by it.
    closeAfter_ = true;
    buffer_.clear();
    send(HttpResponse::html(status, "<html><body><h1>" + QByteArray::number(status) + ' ' + reasonPhrase(status)
                                        + "</h1></body></html>"));
}
