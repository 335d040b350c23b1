// What other areas use of the settings: the branch switcher and the route names.
#pragma once

#include "features/settings/branch_switcher.h"
#include "features/settings/settings_routes.h"
