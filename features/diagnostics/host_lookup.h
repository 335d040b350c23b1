// A host name lookup that can be awaited, with a time limit.
#pragma once

#include <QHostInfo>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

class HostLookupWaiter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QHostInfo info;
    bool finished = false;

Q_SIGNALS:
    void done();
};

// The lookup's result, or none when `limit` passed first.
QCoro::Task<std::optional<QHostInfo>> lookupHost(QString name, std::chrono::milliseconds limit);
