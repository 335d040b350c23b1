// The application library's entry routine, run by the engine once the host has
// registered the native plugins and attached the engine view.

#include "app/placeholder_root_view.h"
#include "core/platform/app_entry.h"
#include "core/platform/plugin_registry.h"

extern "C" void tolvaren_app_entry(EngineContext* context, int argc, const char* const* argv)
{
    (void)argc;
    (void)argv;
    if (!context || !context->view)
        return;
    PluginRegistry::setInstance(context->plugins);
    buildPlaceholderRootView(context->view);
}
