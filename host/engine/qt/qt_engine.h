#pragma once

#include "core/platform/app_entry.h"
#include "core/platform/desktop_preferences.h"
#include "core/platform/engine_context.h"
#include "core/platform/plugin_registry.h"
#include "host/engine/engine_api.h"

#include <QLibrary>
#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class QWidget;

struct TvPluginRegistrar {
    class QtEngine* engine;
    std::string name;
};

// The UI engine over Qt: the QApplication, the application library loaded from the
// project's path, the engine view the library builds its root view into, and the
// native plugins registered for it.
class QtEngine {
public:
    static std::unique_ptr<QtEngine> create(const TvEngineProperties& properties);
    ~QtEngine();

    // The view of the given physical size; the library's entry runs at the next turn of
    // the event loop, so that the host can register plugins and attach the view first.
    bool createView(int width, int height);
    QWidget* view() const { return view_; }

    TvPluginRegistrar* registrar(const char* name);
    PluginRegistry& registry() { return registry_; }
    void keepPlugin(std::unique_ptr<NativePlugin> plugin);

    void setNextFrameCallback(TvNextFrameCallback callback, void* userData);
    // The application hears of it when a value differs from what it had.
    void setDesktopPreferences(const TvDesktopPreferences& preferences);
    void forceRedraw();
    void reloadSystemFonts();

private:
    QtEngine() = default;
    void run();
    void scheduleFrame();
    void presentFrame();

    std::unique_ptr<QApplication> ownedApplication_;
    QLibrary library_;
    TolvarenAppEntry entry_ = nullptr;
    TolvarenAppShutdown shutdown_ = nullptr;
    std::vector<std::string> arguments_;
    PluginRegistry registry_;
    std::vector<std::unique_ptr<NativePlugin>> plugins_;
    std::map<std::string, std::unique_ptr<TvPluginRegistrar>> registrars_;
    DesktopPreferences desktop_;
    EngineContext context_;
    QPointer<QWidget> view_;
    std::unique_ptr<QObject> timers_; // owns the engine's queued work, so none outlives it
    bool entryRan_ = false;
    bool frameScheduled_ = false;
    TvNextFrameCallback nextFrame_ = nullptr;
    void* nextFrameData_ = nullptr;
};
