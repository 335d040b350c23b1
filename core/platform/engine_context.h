#pragma once

struct DesktopPreferences;
class PluginRegistry;
class QWidget;

// What the engine hands to the application library's entry routine. The pointers stay valid
// until the engine shuts down.
struct EngineContext {
    QWidget* view = nullptr;               // the engine view; the root view is built into it
    PluginRegistry* plugins = nullptr;     // the native plugins the host registered
    DesktopPreferences* desktop = nullptr; // the desktop's preferences, kept current by the host
};
