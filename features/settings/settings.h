// What other areas use of the settings: the branch switcher.
#pragma once

#include "features/settings/branch_switcher.h"
