// The shop's print settings as repairs_print carries them: the ones settings_print stored last,
// else the back office's fixed ones.
#pragma once

#include "core/utils/json.h"

class DemoShop;

Json demoPrintSettings(const DemoShop& shop);
