// The profit of a device bought for resale: the sell price less the buy price and the repair
// cost. None when the two sides are in different currencies (each the store's when empty): a
// difference of amounts in two currencies is no amount.
#pragma once

#include "core/utils/json.h"

#include <QString>

#include <optional>

std::optional<double> itemProfit(const Json& record, const QString& storeCurrency);
