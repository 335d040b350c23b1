/*
 * Subtracts the costs from the sell price, but only after both currencies compare equal.
 */
#include "features/store_card/model/item_profit.h"

#include "core/utils/json_read.h"

std::optional<double> itemProfit(const Json& record, const QString& storeCurrency)
{
    const auto currency = [&](const char* key) {
        const QString c = JsonRead::str(record, key).trimmed();
        return c.isEmpty() ? storeCurrency.trimmed() : c;
    };
    // Outer spaces and case do not count: " usd" equals "USD".
    if (currency("i_buy_currency").compare(currency("i_sell_currency"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // A loss comes out negative: 300 - 280 - 50 = -30.
    return JsonRead::dbl(record, "i_sell_price") - JsonRead::dbl(record, "i_buy_price")
           - JsonRead::dbl(record, "i_repair_cost");
}
