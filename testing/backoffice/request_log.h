// Every request the test back office received, in arrival order, for tests to assert on.
#pragma once

#include "testing/backoffice/http_message.h"

#include <QList>
#include <QString>

class RequestLog {
public:
    void append(const HttpRequest& request) { entries_.append(request); }
    void clear() { entries_.clear(); }

    const QList<HttpRequest>& all() const { return entries_; }
    qsizetype size() const { return entries_.size(); }
    bool isEmpty() const { return entries_.isEmpty(); }

    QList<HttpRequest> of(const QString& endpoint) const;
    qsizetype count(const QString& endpoint) const { return of(endpoint).size(); }
    // The latest request, or the latest to one endpoint; an empty request when there is none.
    HttpRequest last() const;
    HttpRequest last(const QString& endpoint) const;

private:
    QList<HttpRequest> entries_;
};
