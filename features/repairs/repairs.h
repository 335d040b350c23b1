// What other areas use of the repairs: the photo picker (the user's own photo takes it too) and
// the route names.
#pragma once

#include "features/repairs/photos/pick_repair_photo.h"
#include "features/repairs/repairs_routes.h"
