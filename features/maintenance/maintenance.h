// What other areas use of the maintenance page: whether a ping answer announces maintenance,
// and opening the page.
#pragma once

#include "features/maintenance/maintenance_controller.h"
