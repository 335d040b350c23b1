/*
 * Loads pictures over one network manager and keeps the decoded ones in two memory caches: full
 * pictures by address, and scaled ones by address and width. A request tries its memory cache
 * first, then the manager, which has the disk cache behind it. The width overload is built on the
 * plain one, so its first load also fills the full-size cache.
 */
#include "ui/kit/views/network_image.h"

#include "core/net/trusted_roots.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStandardPaths>

namespace {

constexpr qint64 kDiskBytes = 64ll * 1024 * 1024;
// The limit of each memory cache on its own, counted in pixels: a 1000 by 500 picture costs
// 500,000 of it.
constexpr int kMemoryPixels = 16 * 1024 * 1024;

} // namespace

NetworkImage& NetworkImage::instance()
{
    // Never deleted, so it is not torn down among the static objects at exit.
    static NetworkImage* images = new NetworkImage;
    return *images;
}

NetworkImage::NetworkImage() : net_(new QNetworkAccessManager(this)), memory_(kMemoryPixels), scaled_(kMemoryPixels)
{
    auto* disk = new QNetworkDiskCache(net_);
    disk->setCacheDirectory(
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("images")));
    disk->setMaximumCacheSize(kDiskBytes);
    net_->setCache(disk);
}

bool NetworkImage::allowed(const QUrl& url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("data");
}

QImage NetworkImage::cached(const QUrl& url) const
{
    // The cache owns the object and a later insert may delete it, so callers get a QImage by
    // value.
    if (const QImage* image = memory_.object(url))
        return *image;
    return {};
}

void NetworkImage::load(const QUrl& url, QObject* context, std::function<void(const QImage&)> done)
{
    if (!url.isValid() || url.isEmpty() || !allowed(url)) {
        done(QImage());
        return;
    }
    if (const QImage* image = memory_.object(url)) {
        done(*image);
        return;
    }
    TrustedRoots::ensureComplete(); // an http address may redirect to https
    QNetworkRequest request(url);
    // A copy on disk is used even when it is stale; the network is asked only without one.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(30000);
    QNetworkReply* reply = net_->get(request);
    // A declared length past the cap is refused before its body comes; an undeclared one is
    // stopped once it passes the cap.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        // abort() still makes the reply finish, with an error, so the handler below runs and hands
        // over a null image.
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxBytes)
            reply->abort();
    });
    QPointer<QObject> guard(context);
    // Tied to this object and not to `context`: when the caller is gone the reply is still freed
    // and the picture still cached, and only `done` is skipped. A null context counts as gone
    // here.
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, guard, done = std::move(done)] {
        reply->deleteLater();
        QImage image;
        // Status 0 means the reply carries no HTTP status, as with a data: address.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::NoError && (status == 0 || (status >= 200 && status < 300))) {
            const QByteArray body = reply->readAll();
            if (body.size() <= kMaxBytes)
                image.loadFromData(body);
        }
        // QCache drops an object that costs more than its limit, so the cost is clamped: 5000 by
        // 4000 counts as 16,777,216, not 20,000,000, and pushes out the rest. Failures are not
        // stored, so a later request tries again.
        if (!image.isNull())
            memory_.insert(url, new QImage(image),
                           int(std::min<qint64>(qint64(image.width()) * image.height(), kMemoryPixels)));
        if (guard)
            done(image);
    });
}

QImage NetworkImage::cached(const QUrl& url, int decodeWidth) const
{
    if (decodeWidth <= 0)
        return cached(url);
    if (const QImage* image = scaled_.object(qMakePair(url, decodeWidth)))
        return *image;
    return {};
}

void NetworkImage::load(const QUrl& url, int decodeWidth, QObject* context, std::function<void(const QImage&)> done)
{
    if (decodeWidth <= 0) {
        load(url, context, std::move(done));
        return;
    }
    const QPair<QUrl, int> key = qMakePair(url, decodeWidth);
    if (const QImage* image = scaled_.object(key)) {
        done(*image);
        return;
    }
    load(url, context, [this, key, decodeWidth, done = std::move(done)](const QImage& full) {
        if (full.isNull()) {
            done(full);
            return;
        }
        // A 2000 by 1000 picture asked for at 200 becomes 200 by 100 and costs 20,000 pixels.
        const QImage image =
            full.width() > decodeWidth ? full.scaledToWidth(decodeWidth, Qt::SmoothTransformation) : full;
        scaled_.insert(key, new QImage(image),
                       int(std::min<qint64>(qint64(image.width()) * image.height(), kMemoryPixels)));
        done(image);
    });
}
