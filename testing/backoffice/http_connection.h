// One client connection: reads HTTP/1.1 requests one at a time and writes their answers in order.
#pragma once

#include "testing/backoffice/http_message.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

class HttpConnection : public QObject {
    Q_OBJECT
public:
    explicit HttpConnection(QTcpSocket* socket, QObject* parent = nullptr);

    // Answers the request in hand and goes on with the next one the client sent. With
    // `trickleMs`, the body follows the head one byte at a time, that many ms apart.
    void send(const HttpResponse& response, int trickleMs = 0);
    // Drops the connection without a byte of answer, as a crashed or overloaded server does.
    void closeWithoutAnswer();
    void close();

    bool busy() const { return busy_; }

Q_SIGNALS:
    void requestReady(const HttpRequest& request);

private:
    enum class Parse {
        Incomplete,
        Done,
        Bad
    };

    void onReadyRead();
    void processBuffer();
    Parse parseOne(HttpRequest& out, int& badStatus);
    bool takeChunkedBody(qsizetype from, QByteArray& body, qsizetype& end) const;
    void fail(int status);
    void finishAnswer();
    void trickleNext();

    QPointer<QTcpSocket> socket_;
    QByteArray buffer_;
    bool busy_ = false;       // a request waits for its answer; later ones stay in the buffer
    bool closeAfter_ = false; // the request in hand asked for the connection to end
    bool continueSent_ = false;
    QByteArray trickling_; // what is left of a trickled body
    QTimer* trickleTimer_ = nullptr;
};
