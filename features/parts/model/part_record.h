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
    QString category;
    QString barcode;
    QString sku;
    double unitPrice = 0;
    double unitCost = 0;
    // The stock, read as the id is; zero or below when none is left.
    qint64 quantity = 0;
    // The alert level the part form sets; the service alone decides `lowStock` from it.
    qint64 lowStockThreshold = 0;
    bool lowStock = false;
    bool showPublic = false;
    bool used = false;
    qint64 specCategoryId = 0;

    static PartRecord from(const Json& part);
    static QList<PartRecord> listFrom(const QList<Json>& parts);

    bool operator==(const PartRecord&) const = default;
};
