#include "features/repairs/status/repair_status_change.h"

#include "core/utils/detached.h"
#include "features/repairs/status/status_sheet.h"

void startRepairStatusChange(const Json& repair)
{
    // The flow patches the row from the reply itself; the list reloads on the change tick.
    detached(changeRepairStatus(repair));
}
