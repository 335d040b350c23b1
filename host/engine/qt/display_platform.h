#pragma once

#include <string>

// QApplication aborts the process when its display platform cannot start, so the host
// asks first. Empty when the platform Qt will pick is usable; otherwise why it is not.
std::string UnusableDisplayPlatform(int argc, const char* const* argv);
