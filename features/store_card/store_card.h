// What other areas use of the store card: the account's product metadata, a product's spec values
// and the profit of a device bought for resale; for pages, the form pieces over a form's values.
// Free of widget headers: controllers include it.
#pragma once

#include "features/store_card/model/item_profit.h"
#include "features/store_card/model/products_meta.h"
#include "features/store_card/model/specs_value.h"
#include "features/store_card/spec_icon.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;
template <class T>
class Obs;

// A `ConditionPicker` (pages only) over "new" or "used".
QWidget* conditionPicker(Obs<QString>& value);
// A `SpecPicker` (pages only) over the form's spec values; `onChanged` after each change.
QWidget* specPicker(Obs<SpecsValue>& value, std::function<void()> onChanged = {});
// A `StoreCardFields` (pages only); without `oldPrice` there is no price before discount.
QWidget* storeCardFields(Obs<bool>& showPublic, Obs<std::optional<qint64>>& section, Obs<QString>* oldPrice = nullptr);
