/*
 * Gives changeRepairStatus an empty body: a call changes nothing.
 */
#include "features/repairs/repair_status_change.h"

void changeRepairStatus(const Json&) {}
