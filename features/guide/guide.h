// What other areas use of the fault guide: the route name, the fault sheet, and the suggestions
// panel that the repair form's problem step shows. Pages include it; it holds widgets.
#pragma once

#include "features/guide/fault_sheet.h"
#include "features/guide/guide_routes.h"
#include "features/guide/guide_suggest.h"
