// What other areas use of trading: the route names and the account's list of devices, which the
// products page shows and reloads.
#pragma once

#include "features/trading/list/trading_controller.h"
#include "features/trading/trading_routes.h"
