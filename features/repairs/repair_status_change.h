// The status change of one ticket from a list (a tile's long press, the wide row's chip). The
// status sheet and its flow come with the repair detail; until then this asks nothing.
#pragma once

#include "core/utils/json.h"

void changeRepairStatus(const Json& repair);
