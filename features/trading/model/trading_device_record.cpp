/*
 * Reads a service record into a plain struct, replacing unusable amounts and blank currencies on
 * the way so that the screens need not check them again. The profit alone is worked out elsewhere,
 * by itemProfit(), from the raw record.
 */
#include "features/trading/model/trading_device_record.h"

#include "core/utils/json_read.h"
#include "features/store_card/store_card.h"

#include <cmath>

namespace {

double amount(const Json& record, const char* key)
{
    // An infinite or NaN amount becomes 0, so it counts as no price in the comparisons made later.
    const double v = JsonRead::dbl(record, key);
    return std::isfinite(v) ? v : 0;
}

QList<TradingSpec> specsOf(const Json& record)
{
    QList<TradingSpec> out;
    if (!record.is_object() || !record.contains("specs") || !record["specs"].is_object())
        return out;
    for (const auto& it : record["specs"].items()) {
        // A spec comes in two shapes: {"RAM": "8 GB"} gives a label and a value, {"RAM": {"value":
        // "8 GB", "icon": ...}} an icon as well. An object without a value keeps its label with an
        // empty text.
        const Json& entry = it.value();
        TradingSpec s;
        s.label = QString::fromStdString(it.key());
        if (entry.is_object()) {
            s.value = entry.contains("value") ? JsonRead::text(entry["value"]) : QString();
            s.icon = JsonRead::str(entry, "icon");
        } else {
            s.value = JsonRead::text(entry);
        }
        out.append(std::move(s));
    }
    return out;
}

} // namespace

TradingDeviceRecord TradingDeviceRecord::from(const Json& record, const QString& storeCurrency)
{
    TradingDeviceRecord r;
    r.id = JsonRead::intv(record, "i_id");
    // Keeps the id's own JSON type; the parsed number stands in only when the key is absent.
    r.idValue = record.is_object() && record.contains("i_id") ? record["i_id"] : Json(r.id);
    r.name = JsonRead::str(record, "i_name");
    r.category = JsonRead::str(record, "i_category");
    r.serial = JsonRead::str(record, "i_serial");
    r.status = JsonRead::str(record, "i_status");
    r.condition = JsonRead::str(record, "i_condition");
    r.grade = JsonRead::str(record, "i_grade");
    r.featured = JsonRead::boolv(record, "i_featured");
    r.buyPrice = amount(record, "i_buy_price");
    r.repairCost = amount(record, "i_repair_cost");
    r.sellPrice = amount(record, "i_sell_price");
    r.originalPrice = amount(record, "i_original_price");
    const auto currency = [&](const char* key) {
        // Trimmed first, so a currency of spaces also falls back to the store's.
        const QString c = JsonRead::str(record, key).trimmed();
        return c.isEmpty() ? storeCurrency : c;
    };
    r.buyCurrency = currency("i_buy_currency");
    r.sellCurrency = currency("i_sell_currency");
    r.sellerName = JsonRead::str(record, "i_buy_client");
    r.sellerPhone = JsonRead::str(record, "i_buy_phone");
    r.buyerName = JsonRead::str(record, "i_sell_client");
    r.buyerPhone = JsonRead::str(record, "i_sell_phone");
    r.created = record.is_object() && record.contains("i_created") ? record["i_created"] : Json(nullptr);
    r.updated = record.is_object() && record.contains("i_updated") ? record["i_updated"] : Json(nullptr);
    r.imageUrl = JsonRead::str(record, "image_url");
    r.specs = specsOf(record);
    if (record.is_object()) {
        const auto p = itemProfit(record, storeCurrency);
        // A profit that is not finite is dropped and reads as unknown, not as 0.
        if (p && std::isfinite(*p))
            r.profit = p;
    }
    return r;
}
