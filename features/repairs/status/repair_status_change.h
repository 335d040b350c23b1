// The status change of one ticket from a list (a tile's long press, the wide row's chip): the
// whole flow runs on its own, and its reply patches the list row.
#pragma once

#include "core/utils/json.h"

void startRepairStatusChange(const Json& repair);
