// What other areas use of the sign-in screens: their route names.
#pragma once

#include "features/auth/auth_routes.h"
