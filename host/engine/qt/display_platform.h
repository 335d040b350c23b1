#pragma once

#include <string>

// QApplication aborts the process when its display platform cannot start, so the host
// asks first. Empty when the platform Qt will pick is usable; otherwise why it is not.
std::string UnusableDisplayPlatform(int argc, const char* const* argv);

// An X server with no other client resets when its last one leaves and refuses connections while
// it does (a bare Xvfb): the connection the question above opened is therefore kept until Qt
// holds its own, and closed here once QApplication exists.
void ReleaseDisplayProbe();
