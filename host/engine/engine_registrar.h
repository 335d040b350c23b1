#pragma once

// How a native plugin gives itself to the engine that registers it.

#include "core/platform/plugin_registry.h"
#include "host/engine/engine_api.h"

#include <cstdio>
#include <cstring>
#include <memory>

// The untyped steps behind TvPluginRegistrarAdopt.
const char* TvPluginRegistrarName(TvPluginRegistrarRef registrar);
PluginRegistry* TvPluginRegistrarRegistry(TvPluginRegistrarRef registrar);
void TvPluginRegistrarKeep(TvPluginRegistrarRef registrar, std::unique_ptr<NativePlugin> plugin);

// The engine keeps the plugin until it shuts down and lists it in the registry that the
// application reads. The registrar's name must be the plugin kind's own, or the
// application would find the plugin under a name that promises another type.
template <typename T>
bool TvPluginRegistrarAdopt(TvPluginRegistrarRef registrar, std::unique_ptr<T> plugin)
{
    if (!registrar || std::strcmp(TvPluginRegistrarName(registrar), T::kName) != 0) {
        std::fprintf(stderr, "[HOST] plugin %s asked for under another name\n", T::kName);
        return false;
    }
    TvPluginRegistrarRegistry(registrar)->add(plugin.get());
    TvPluginRegistrarKeep(registrar, std::move(plugin));
    return true;
}
