/*
 * Finds recorded requests by endpoint and hands out copies, which stay valid when the log grows or
 * is cleared.
 */
#include "testing/backoffice/request_log.h"

QList<HttpRequest> RequestLog::of(const QString& endpoint) const
{
    QList<HttpRequest> out;
    for (const HttpRequest& r : entries_) {
        if (r.endpoint == endpoint)
            out.append(r);
    }
    return out;
}

HttpRequest RequestLog::last() const
{
    return entries_.isEmpty() ? HttpRequest() : entries_.last();
}

HttpRequest RequestLog::last(const QString& endpoint) const
{
    // Walks back from the newest entry, so the first match is the latest.
    for (auto it = entries_.crbegin(); it != entries_.crend(); ++it) {
        if (it->endpoint == endpoint)
            return *it;
    }
    return {};
}
