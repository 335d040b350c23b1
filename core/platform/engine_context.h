#pragma once

class PluginRegistry;
class QWidget;

// What the engine hands to the application library's entry routine. Both pointers
// stay valid until the engine shuts down.
struct EngineContext {
    QWidget* view = nullptr;           // the engine view; the root view is built into it
    PluginRegistry* plugins = nullptr; // the native plugins the host registered
};
