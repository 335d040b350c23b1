#pragma once

#include "core/platform/native_plugin.h"

#include <map>
#include <string>
#include <string_view>

// The native plugins by registration name. The host fills it; the application reads it
// through instance(). Lookups and registration are inline because the host, which does
// not link the application library, registers into the same object the library reads.
class PluginRegistry {
public:
    // Registers under the name the plugin kind declares, so that find<T>() can trust
    // the type behind a name. A later registration under the same name replaces the
    // earlier one; the registry does not own the plugins.
    template <typename T>
    void add(T* plugin)
    {
        plugins_[std::string(T::kName)] = plugin;
    }

    NativePlugin* find(std::string_view name) const
    {
        const auto it = plugins_.find(name);
        return it == plugins_.end() ? nullptr : it->second;
    }

    template <typename T>
    T* find() const
    {
        return static_cast<T*>(find(T::kName));
    }

    bool contains(std::string_view name) const { return find(name) != nullptr; }

    // The registry of the running engine, set by the application's entry routine.
    static PluginRegistry* instance();
    static void setInstance(PluginRegistry* registry);

private:
    std::map<std::string, NativePlugin*, std::less<>> plugins_;
};
