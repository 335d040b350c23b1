// The one place that names the release. Plain macros: the Windows resource compiler,
// the cross-compiled host and CMake all read this file.
#pragma once

#define TOLVAREN_VERSION_MAJOR 2
#define TOLVAREN_VERSION_MINOR 1
#define TOLVAREN_VERSION_PATCH 2
#define TOLVAREN_VERSION_BUILD 30

#define TOLVAREN_VERSION_TEXT "2.1.2"
#define TOLVAREN_FILE_VERSION_TEXT "2.1.2+30"
