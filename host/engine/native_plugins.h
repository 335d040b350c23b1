/*
 * Each function is given the registrar made for its own plugin's name, and C linkage keeps C++
 * name mangling out of the symbols the linker matches.
 */
#pragma once

// The registration entries of the native plugin libraries.

#include "host/engine/engine_api.h"

#ifdef __cplusplus
extern "C" {
#endif

void ConnectivityPluginRegisterWithRegistrar(TvPluginRegistrarRef registrar);
void FileSelectorPluginRegisterWithRegistrar(TvPluginRegistrarRef registrar);
void PrintingPluginRegisterWithRegistrar(TvPluginRegistrarRef registrar);
void UrlLauncherPluginRegisterWithRegistrar(TvPluginRegistrarRef registrar);
void SharePluginRegisterWithRegistrar(TvPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
