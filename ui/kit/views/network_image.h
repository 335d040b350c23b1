// Pictures from the network through one disk cache under the user's cache folder, so a
// photo seen once shows again without a download. Decoded pictures are also kept in memory.
// Only http, https and data: addresses are loaded, and a body is read only up to a cap, so that
// an address from the service can neither read local files nor flood memory.
#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

class NetworkImage : public QObject {
    Q_OBJECT
public:
    // The largest body read; a longer one gives a null image.
    static constexpr qint64 kMaxBytes = 12ll * 1024 * 1024;

    static NetworkImage& instance();

    // Whether `url` is of a scheme pictures are loaded from.
    static bool allowed(const QUrl& url);

    // Calls `done` once, on the UI thread, with the picture or a null image when it could not
    // be loaded (a scheme not allowed, a body past the cap, a broken picture); never after `context` is gone. A picture already in memory is handed over
    // before this returns.
    void load(const QUrl& url, QObject* context, std::function<void(const QImage&)> done);

    // The decoded picture of `url` when it is in memory.
    QImage cached(const QUrl& url) const;

    // The same, scaled once to at most `decodeWidth` pixels wide (a narrower picture keeps its
    // size) and kept by address and width, so that a list of small pictures keeps small ones.
    void load(const QUrl& url, int decodeWidth, QObject* context, std::function<void(const QImage&)> done);
    QImage cached(const QUrl& url, int decodeWidth) const;

private:
    NetworkImage();

    QNetworkAccessManager* net_ = nullptr;
    QCache<QUrl, QImage> memory_;
    QCache<QPair<QUrl, int>, QImage> scaled_;
};
