// What other areas use of the repairs: the route names, the statuses a shop offers, the photo
// picker (the user's own photo takes it too) and the card of a repair row for short lists (the
// dashboard, a customer's file).
#pragma once

#include "core/utils/json.h"
#include "features/repairs/model/repair_lookups.h"
#include "features/repairs/model/repair_statuses.h"
#include "features/repairs/photos/pick_repair_photo.h"
#include "features/repairs/repairs_routes.h"

#include <functional>

class QWidget;

// A `RepairTile` (pages only): tapped runs `onTap`, held or right-clicked `onLongPress` when given.
QWidget* repairTile(const Json& row, std::function<void()> onTap, std::function<void()> onLongPress = {});
