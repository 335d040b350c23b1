#include "core/print/pdf_image_loader.h"

#include "core/net/trusted_roots.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>
#include <memory>

namespace {

QHash<QString, std::optional<QImage>>& held()
{
    static QHash<QString, std::optional<QImage>> images;
    return images;
}

} // namespace

bool PdfImageLoader::isFetchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QCoro::Task<std::optional<QImage>> PdfImageLoader::fetch(QUrl url, Limits limits)
{
    if (!isFetchable(url) || limits.maxBytes <= 0)
        co_return std::nullopt;

    // The coroutine may resume inside the reply's own finished signal: the manager and the reply are
    // released later from the event loop, never while that signal is still being delivered.
    struct Release {
        QNetworkAccessManager* manager = new QNetworkAccessManager;
        ~Release() { manager->deleteLater(); }
    } owner;
    TrustedRoots::ensureComplete(); // an http address may redirect to https
    QNetworkRequest request(url);
    request.setTransferTimeout(std::max(1, limits.timeoutMs));
    // Redirects stay on http(s) and never step down from https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);

    QNetworkReply* reply = owner.manager->get(request);
    auto tooLarge = std::make_shared<bool>(false);
    // Aborting from inside these signals would finish the reply re-entrantly: the abort is queued.
    auto refuse = [reply, tooLarge] {
        *tooLarge = true;
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuse, limits] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits.maxBytes)
            refuse();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [refuse, limits](qint64 received, qint64) {
        if (received > limits.maxBytes)
            refuse();
    });
    QPointer<QNetworkReply> guard(reply);
    co_await reply;
    if (!guard)
        co_return std::nullopt;
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (*tooLarge || reply->error() != QNetworkReply::NoError || status < 200 || status >= 300)
        co_return std::nullopt;
    const QByteArray bytes = reply->readAll();
    if (bytes.isEmpty() || bytes.size() > limits.maxBytes)
        co_return std::nullopt;
    QImage image;
    if (!image.loadFromData(bytes) || image.isNull())
        co_return std::nullopt;
    co_return image;
}

QCoro::Task<std::optional<QImage>> PdfImageLoader::fetchOnce(QUrl url)
{
    if (url.isEmpty())
        co_return std::nullopt;
    const QString key = url.toString(QUrl::FullyEncoded);
    if (const auto it = held().constFind(key); it != held().cend())
        co_return *it;
    auto fetching = fetch(std::move(url));
    std::optional<QImage> image = co_await fetching;
    held().insert(key, image);
    co_return image;
}
