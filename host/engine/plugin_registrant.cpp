#include "host/engine/plugin_registrant.h"

#include "host/engine/native_plugins.h"

void RegisterNativePlugins(TvEngineRef engine)
{
    // Firebase has no part here: the application never initialises it on this platform.
    ConnectivityPluginRegisterWithRegistrar(TvEngineGetPluginRegistrar(engine, "connectivity"));
    FileSelectorPluginRegisterWithRegistrar(TvEngineGetPluginRegistrar(engine, "file_selector"));
    PrintingPluginRegisterWithRegistrar(TvEngineGetPluginRegistrar(engine, "printing"));
    UrlLauncherPluginRegisterWithRegistrar(TvEngineGetPluginRegistrar(engine, "url_launcher"));
    SharePluginRegisterWithRegistrar(TvEngineGetPluginRegistrar(engine, "share"));
}
