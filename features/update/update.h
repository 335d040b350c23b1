// What other areas use of the update check: the service that asks for version news, and the
// dialog that offers an optional update (the check's presenter).
#pragma once

#include "features/update/update_check.h"

// Shows the optional-update dialog without waiting for it.
void presentUpdateOffer(const UpdateOffer& offer);
