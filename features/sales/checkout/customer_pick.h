// What the customer picker asks of the service: the search on every change of its field (nothing
// below two characters; only the newest search's answer or failure applies, and a failure keeps
// the earlier hits), and the map of a customer just made.
#pragma once

#include "core/state/obs.h"
#include "core/state/obs_list.h"
#include "core/utils/json.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

class CustomerPick : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinQuery = 2;

    using QObject::QObject;

    ObsList<Json> results;
    Obs<bool> searching{false};
    int seq() const { return seq_; }

    // Each change of the field's text.
    QCoro::Task<> search(QString text);
    // {"c_id", "c_name", "c_phone"} of customer `id` as the service has it; when it cannot be read,
    // the id with `typed` (trimmed) as the name and an empty phone.
    static QCoro::Task<Json> picked(qint64 id, QString typed);

private:
    int seq_ = 0;
};
