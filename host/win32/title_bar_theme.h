#pragma once

#include <windows.h>

// Dark or light title bar from the user's app theme; left to the system when the
// setting cannot be read.
void ApplyTitleBarTheme(HWND window);
