// What other areas use of the shell: its controller (the section and moving between sections).
#pragma once

#include "features/shell/shell_controller.h"
