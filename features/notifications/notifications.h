// What other areas use of the notification inbox: its route name.
#pragma once

#include "features/notifications/notifications_routes.h"
