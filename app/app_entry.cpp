// The application library's entry routine, run by the engine once the host has
// registered the native plugins and attached the engine view.

#include "core/platform/app_entry.h"
#include "app/app_start.h"
#include "core/platform/plugin_registry.h"
#include "core/utils/error_log.h"

extern "C" void tolvaren_app_entry(EngineContext* context, int argc, const char* const* argv)
{
    // The command line changes nothing in the application.
    (void)argc;
    (void)argv;
    if (!context || !context->view)
        return;
    PluginRegistry::setInstance(context->plugins);
    AppStart::followDesktop(context->desktop);
    AppStart::run(context->view);
}

// Only the owner of the QApplication can wrap event dispatch: the host's notify override calls
// this from its catch (...) block, so an exception thrown by an event handler is logged and the
// event counts as handled instead of ending the process.
extern "C" void tolvaren_app_dispatch_error()
{
    ErrorLog::logCurrentException();
}

extern "C" void tolvaren_app_shutdown()
{
    AppStart::shutdown();
}
