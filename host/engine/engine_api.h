#pragma once

// The UI engine's embedding interface as the host windows use it. Plain C types and
// opaque handles only, so that the Windows host compiles against it without the toolkit.

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TvEngine* TvEngineRef;
typedef struct TvViewController* TvViewControllerRef;
typedef struct TvView* TvViewRef;
typedef struct TvPluginRegistrar* TvPluginRegistrarRef;

typedef struct {
    // Relative paths are taken from the executable's folder.
    const char16_t* assets_path;
    const char16_t* icu_data_path;
    const char16_t* app_library_path;
    // Null or empty: the library's default entry routine.
    const char* entrypoint;
    int entrypoint_argc;
    const char* const* entrypoint_argv;
} TvEngineProperties;

typedef void (*TvNextFrameCallback)(void* user_data);

// Loads the application library and prepares the engine; null when it cannot.
// The entry routine runs once the message loop turns, after the view exists.
TvEngineRef TvEngineCreate(const TvEngineProperties* properties);

// Frees an engine that no view controller has taken over.
void TvEngineDestroy(TvEngineRef engine);

// Creates the engine's view of the given physical size. On success the controller
// owns the engine; on failure (null) the engine stays with the caller.
TvViewControllerRef TvViewControllerCreate(int width, int height, TvEngineRef engine);

// Shuts the view and its engine down and frees them.
void TvViewControllerDestroy(TvViewControllerRef controller);

TvEngineRef TvViewControllerGetEngine(TvViewControllerRef controller);
TvViewRef TvViewControllerGetView(TvViewControllerRef controller);

// Schedules a frame, so that a next-frame callback fires even when the first frame
// was presented before it was set.
void TvViewControllerForceRedraw(TvViewControllerRef controller);

// Offers a top-level window message to the engine first. True when the engine handled
// it; *result then holds what the window procedure returns.
bool TvViewControllerHandleTopLevelWindowProc(TvViewControllerRef controller, void* window, unsigned int message,
                                              uintptr_t wparam, intptr_t lparam, intptr_t* result);

// The window of the view that the host window adopts as its child content: a window
// handle on Windows, the toolkit's widget elsewhere.
void* TvViewGetNativeWindow(TvViewRef view);

// The registrar under which a plugin registers itself with the engine.
TvPluginRegistrarRef TvEngineGetPluginRegistrar(TvEngineRef engine, const char* plugin_name);

// The callback runs once, on the main thread, after the next frame has been presented.
void TvEngineSetNextFrameCallback(TvEngineRef engine, TvNextFrameCallback callback, void* user_data);

// What the desktop prefers, as the host reads it.
typedef struct {
    bool prefers_dark;
    // Windows' "Animation effects" off, the desktop's animation setting off elsewhere.
    bool reduce_animations;
    // Windows' text size, the desktop's text scaling factor elsewhere; 1 as designed.
    double text_scale;
} TvDesktopPreferences;

// The host tells the engine before the first frame and again whenever a value changes.
void TvEngineSetDesktopPreferences(TvEngineRef engine, const TvDesktopPreferences* preferences);

// Makes the engine pick up fonts installed or removed while it runs.
void TvEngineReloadSystemFonts(TvEngineRef engine);

// The DPI of a monitor (96 = 100 %): a monitor handle on Windows, a screen elsewhere.
unsigned int TvGetDpiForMonitor(void* monitor);

// Points the engine's console output at the process's reopened standard streams.
void TvResyncOutputStreams(void);

#ifdef __cplusplus
}
#endif
