// A device the shop bought for resale, made once from the service's record ("i_" keys): what the
// list's card, the detail page and the sell sheet show of it. Missing numbers read as 0, missing
// texts as empty.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>

#include <optional>

struct TradingSpec {
    QString label;
    QString value;
    // The icon name the service stores for it; empty for a plain value.
    QString icon;

    bool operator==(const TradingSpec&) const = default;
};

struct TradingDeviceRecord {
    qint64 id = 0;
    // "i_id" as it came, sent back so in the writes.
    Json idValue;
    QString name;
    QString category;
    QString serial;
    QString status;
    QString condition;
    QString grade;
    bool featured = false;
    double buyPrice = 0;
    double repairCost = 0;
    double sellPrice = 0;
    double originalPrice = 0;
    // Each the store's currency when the record names none.
    QString buyCurrency;
    QString sellCurrency;
    QString sellerName;
    QString sellerPhone;
    QString buyerName;
    QString buyerPhone;
    // The record's raw date-time values, as the date formatter reads them.
    Json created;
    Json updated;
    QString imageUrl;
    QList<TradingSpec> specs;
    // The profit in the sell-side currency; none when the two sides are in different currencies.
    std::optional<double> profit;

    bool sold() const { return status == QLatin1String("sold"); }
    // The struck reference price is shown only above a sell price that is shown.
    bool showsOriginal() const { return sellPrice > 0 && sellPrice < originalPrice; }

    static TradingDeviceRecord from(const Json& record, const QString& storeCurrency);
};
