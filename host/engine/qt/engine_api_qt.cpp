// The engine interface over Qt. A TvEngineRef is a QtEngine, a TvViewRef the view
// widget; a view controller owns its engine.

#include "host/engine/engine_api.h"
#include "host/engine/engine_registrar.h"
#include "host/engine/qt/qt_engine.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <memory>

#ifdef _WIN32
#include <shellscalingapi.h>
#include <windows.h>
#endif

// Owns the engine once its view exists: deleting the controller runs the engine's destructor,
// which takes down the view, the application's services and the plugins in that order.
struct TvViewController {
    std::unique_ptr<QtEngine> engine;
};

namespace {
// No TvEngine object exists: a ref is a QtEngine pointer under another type, so it may only be
// cast back, never dereferenced as it is.
QtEngine* asEngine(TvEngineRef engine)
{
    return reinterpret_cast<QtEngine*>(engine);
}
TvEngineRef asRef(QtEngine* engine)
{
    return reinterpret_cast<TvEngineRef>(engine);
}
} // namespace

TvEngineRef TvEngineCreate(const TvEngineProperties* properties)
{
    if (!properties)
        return nullptr;
    // A failed create has already freed the half-built engine and gives null; otherwise release()
    // hands ownership to the caller.
    return asRef(QtEngine::create(*properties).release());
}

void TvEngineDestroy(TvEngineRef engine)
{
    delete asEngine(engine);
}

TvViewControllerRef TvViewControllerCreate(int width, int height, TvEngineRef engine)
{
    // The controller is made only after the view, so on failure nothing has taken the engine.
    // createView refuses a second view and sizes of zero or below.
    if (!engine || !asEngine(engine)->createView(width, height))
        return nullptr;
    auto* controller = new TvViewController;
    controller->engine.reset(asEngine(engine));
    return controller;
}

void TvViewControllerDestroy(TvViewControllerRef controller)
{
    delete controller;
}

TvEngineRef TvViewControllerGetEngine(TvViewControllerRef controller)
{
    return controller ? asRef(controller->engine.get()) : nullptr;
}

TvViewRef TvViewControllerGetView(TvViewControllerRef controller)
{
    // The engine holds the view in a QPointer, so this is also null once the widget has been
    // deleted elsewhere.
    return controller ? reinterpret_cast<TvViewRef>(controller->engine->view()) : nullptr;
}

void TvViewControllerForceRedraw(TvViewControllerRef controller)
{
    if (controller)
        controller->engine->forceRedraw();
}

bool TvViewControllerHandleTopLevelWindowProc(TvViewControllerRef, void*, unsigned int, uintptr_t, intptr_t, intptr_t*)
{
    // Qt's own windows receive their messages directly; nothing of the host's window is
    // Qt's to take.
    return false;
}

void* TvViewGetNativeWindow(TvViewRef view)
{
    auto* widget = reinterpret_cast<QWidget*>(view);
    if (!widget)
        return nullptr;
#ifdef _WIN32
    // winId() creates the native window if the widget has none yet.
    return reinterpret_cast<void*>(widget->winId());
#else
    return widget;
#endif
}

TvPluginRegistrarRef TvEngineGetPluginRegistrar(TvEngineRef engine, const char* plugin_name)
{
    // The engine keeps one registrar per name, so asking again for a name returns the same one.
    return engine ? asEngine(engine)->registrar(plugin_name) : nullptr;
}

void TvEngineSetNextFrameCallback(TvEngineRef engine, TvNextFrameCallback callback, void* user_data)
{
    // Only one callback is held, and a new one replaces it. The engine clears it before calling
    // it, so the callback may set the next.
    if (engine)
        asEngine(engine)->setNextFrameCallback(callback, user_data);
}

void TvEngineSetDesktopPreferences(TvEngineRef engine, const TvDesktopPreferences* preferences)
{
    if (engine && preferences)
        asEngine(engine)->setDesktopPreferences(*preferences);
}

void TvEngineReloadSystemFonts(TvEngineRef engine)
{
    if (engine)
        asEngine(engine)->reloadSystemFonts();
}

unsigned int TvGetDpiForMonitor(void* monitor)
{
#ifdef _WIN32
    // Asked before the engine exists, so Qt cannot answer.
    UINT x = 96, y = 96;
    if (GetDpiForMonitor(static_cast<HMONITOR>(monitor), MDT_EFFECTIVE_DPI, &x, &y) != S_OK)
        return 96;
    return x;
#else
    auto* screen = static_cast<QScreen*>(monitor);
    // A null monitor means the primary screen, but that can be asked for only once an application
    // object exists; before that the answer is 96.
    if (!screen && QGuiApplication::instance())
        screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<unsigned int>(qRound(96 * screen->devicePixelRatio())) : 96;
#endif
}

void TvResyncOutputStreams(void)
{
    // Qt decides once whether a console is attached; this makes it write to the
    // reopened standard error from now on.
    qputenv("QT_FORCE_STDERR_LOGGING", "1");
    std::fflush(stdout);
    std::fflush(stderr);
}

const char* TvPluginRegistrarName(TvPluginRegistrarRef registrar)
{
    return registrar->name.c_str();
}

PluginRegistry* TvPluginRegistrarRegistry(TvPluginRegistrarRef registrar)
{
    return &registrar->engine->registry();
}

// Ownership moves to the engine, which frees its plugins only after the view and the application's
// services that may hold them.
void TvPluginRegistrarKeep(TvPluginRegistrarRef registrar, std::unique_ptr<NativePlugin> plugin)
{
    registrar->engine->keepPlugin(std::move(plugin));
}
