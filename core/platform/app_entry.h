#pragma once

#include "core/platform/engine_context.h"

// The application library's one entry routine, looked up by name when the engine loads
// data/app.so. argv holds argc UTF-8 arguments, the program name not among them.
#define TOLVAREN_APP_ENTRY_SYMBOL "tolvaren_app_entry"

extern "C" __attribute__((visibility("default"))) void tolvaren_app_entry(EngineContext* context, int argc,
                                                                          const char* const* argv);

using TolvarenAppEntry = void (*)(EngineContext* context, int argc, const char* const* argv);

// Called by the host from the catch block around event dispatch, so that an exception thrown by
// an event handler is logged instead of ending the process.
#define TOLVAREN_APP_DISPATCH_ERROR_SYMBOL "tolvaren_app_dispatch_error"

extern "C" __attribute__((visibility("default"))) void tolvaren_app_dispatch_error();

using TolvarenAppDispatchError = void (*)();

// Called by the engine as it shuts down, after the root view is gone and before the host's
// plugins and the application object go: the application's services close while what they
// hold on to still stands.
#define TOLVAREN_APP_SHUTDOWN_SYMBOL "tolvaren_app_shutdown"

extern "C" __attribute__((visibility("default"))) void tolvaren_app_shutdown();

using TolvarenAppShutdown = void (*)();
