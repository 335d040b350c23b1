// What other areas use of the shell: its controller (the section and moving between sections)
// and its route names.
#pragma once

#include "features/shell/shell_controller.h"
#include "features/shell/shell_routes.h"
