// What other areas use of the maintenance page: whether a ping answer announces maintenance,
// opening the page, and its route name.
#pragma once

#include "features/maintenance/maintenance_controller.h"
#include "features/maintenance/maintenance_routes.h"
