// What other areas use of the repairs: the photo picker (the user's own photo takes it too).
#pragma once

#include "features/repairs/photos/pick_repair_photo.h"
