// What other areas use of the settings: the branch switcher, the sign-out question and the
// route names.
#pragma once

#include "features/settings/branch_switcher.h"
#include "features/settings/settings_routes.h"

#include <qcoro/qcorotask.h>

// Asks before signing out; signs out (or returns to the owner while acting) only on yes.
QCoro::Task<> confirmLogout();
