// What other areas use of the code scan page: its route name.
#pragma once

#include "features/scan/scan_routes.h"
