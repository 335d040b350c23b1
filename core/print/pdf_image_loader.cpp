#include "core/print/pdf_image_loader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>
#include <memory>

bool PdfImageLoader::isFetchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QCoro::Task<std::optional<QImage>> PdfImageLoader::fetch(QUrl url, Limits limits)
{
    if (!isFetchable(url) || limits.maxBytes <= 0)
        co_return std::nullopt;

    auto manager = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(url);
    request.setTransferTimeout(std::max(1, limits.timeoutMs));
    // Redirects stay on http(s) and never step down from https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);

    QNetworkReply* reply = manager->get(request);
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, &tooLarge, limits] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits.maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, &tooLarge, limits](qint64 received, qint64) {
        if (received > limits.maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QPointer<QNetworkReply> guard(reply);
    co_await reply;
    if (!guard)
        co_return std::nullopt;
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (tooLarge || reply->error() != QNetworkReply::NoError || status < 200 || status >= 300)
        co_return std::nullopt;
    const QByteArray bytes = reply->readAll();
    if (bytes.isEmpty() || bytes.size() > limits.maxBytes)
        co_return std::nullopt;
    QImage image;
    if (!image.loadFromData(bytes) || image.isNull())
        co_return std::nullopt;
    co_return image;
}
