// What other areas use of the notifications: the route names of the inbox and its settings.
#pragma once

#include "features/notifications/notifications_routes.h"
