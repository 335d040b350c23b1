// Warranty lengths, in whole days counted from delivery (0 = no warranty).
#pragma once

#include "core/state/ui_text.h"

// The text of a length: a year and half a year by name, any other length in days.
TextKey warrantyLabel(int days);
