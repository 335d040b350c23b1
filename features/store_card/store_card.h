// What other areas use of the store card: the account's product metadata, a product's spec values
// and the profit of a device bought for resale. Free of widgets: controllers include it.
#pragma once

#include "features/store_card/model/item_profit.h"
#include "features/store_card/model/products_meta.h"
#include "features/store_card/model/specs_value.h"
#include "features/store_card/spec_icon.h"
