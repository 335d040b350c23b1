// What other areas use of the update check: the service that asks for version news, the
// dialog that offers an optional update (the check's presenter), and the page's route name.
#pragma once

#include "features/update/update_check.h"
#include "features/update/update_routes.h"

// Shows the optional-update dialog without waiting for it.
void presentUpdateOffer(const UpdateOffer& offer);
