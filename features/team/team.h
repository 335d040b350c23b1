// What other areas use of the team: its route names (the settings hub opens both pages by them).
#pragma once

#include "features/team/team_routes.h"
