/*
 * Holds the process-wide registry pointer without owning it; null until setInstance() is called.
 */
#include "core/platform/plugin_registry.h"

namespace {
PluginRegistry* current = nullptr;
} // namespace

PluginRegistry* PluginRegistry::instance()
{
    return current;
}

void PluginRegistry::setInstance(PluginRegistry* registry)
{
    current = registry;
}
