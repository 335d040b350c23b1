// The registration entries of the five native plugins.

#include "host/engine/engine_registrar.h"
#include "host/engine/native_plugins.h"
#include "host/plugins/qt_connectivity_plugin.h"
#include "host/plugins/qt_file_selector_plugin.h"
#include "host/plugins/qt_printing_plugin.h"
#include "host/plugins/qt_share_plugin.h"
#include "host/plugins/qt_url_launcher_plugin.h"

// Each entry hands a newly made plugin to the registrar as a unique_ptr, so ownership moves with
// the call and the entry keeps nothing.
void ConnectivityPluginRegisterWithRegistrar(TvPluginRegistrarRef registrar)
{
    TvPluginRegistrarAdopt(registrar, std::make_unique<QtConnectivityPlugin>());
}

void FileSelectorPluginRegisterWithRegistrar(TvPluginRegistrarRef registrar)
{
    TvPluginRegistrarAdopt(registrar, std::make_unique<QtFileSelectorPlugin>());
}

void PrintingPluginRegisterWithRegistrar(TvPluginRegistrarRef registrar)
{
    TvPluginRegistrarAdopt(registrar, std::make_unique<QtPrintingPlugin>());
}

void UrlLauncherPluginRegisterWithRegistrar(TvPluginRegistrarRef registrar)
{
    TvPluginRegistrarAdopt(registrar, std::make_unique<QtUrlLauncherPlugin>());
}

void SharePluginRegisterWithRegistrar(TvPluginRegistrarRef registrar)
{
    // Built with both defaults: the empty folder, which shareFile() resolves to the download
    // folder at each call, and revealInFileManager() as the callback.
    TvPluginRegistrarAdopt(registrar, std::make_unique<QtSharePlugin>());
}
