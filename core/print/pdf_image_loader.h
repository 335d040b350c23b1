// Pictures for documents (a shop's logo) fetched from the network: only over http or https, within a time
// limit and a size cap. Any failure gives none; a document is then made without the picture.
// Documents take their logos through `fetchOnce`, which every kind of document shares.
#pragma once

#include <QImage>
#include <QUrl>

#include <optional>

#include <qcoro/qcorotask.h>

class PdfImageLoader {
public:
    PdfImageLoader() = delete;

    struct Limits {
        int timeoutMs = 8000;
        qint64 maxBytes = 4 * 1024 * 1024;
    };

    static bool isFetchable(const QUrl& url);
    static QCoro::Task<std::optional<QImage>> fetch(QUrl url, Limits limits);
    static QCoro::Task<std::optional<QImage>> fetch(QUrl url) { return fetch(std::move(url), Limits{}); }
    // Fetched once per address for the run of the program, with the default limits: the next
    // document with the same logo fetches nothing, and an address that failed is not tried again.
    static QCoro::Task<std::optional<QImage>> fetchOnce(QUrl url);
};
