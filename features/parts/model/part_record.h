// A spare part or product of the shop's stock, as the stock list and the part form hold it: read
// once from the service's map, so that sheets and documents never walk the map again.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>

struct PartRecord {
    // "part_id" as a whole number: a number truncated, else its text read, else 0.
    qint64 id = 0;
    QString name;
    QString barcode;
    QString sku;
    double unitPrice = 0;
    // The stock, read as the id is.
    qint64 quantity = 0;

    static PartRecord from(const Json& part);
    static QList<PartRecord> listFrom(const QList<Json>& parts);

    bool operator==(const PartRecord&) const = default;
};
