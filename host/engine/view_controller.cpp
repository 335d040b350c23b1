/*
 * Starts an engine from a project's paths and arguments and wraps it in a view controller of the
 * given size. Construction reports failure through null handles instead of an exception, so
 * callers test engine() and view() before using them. The other methods forward to the controller
 * when there is one.
 */
#include "host/engine/view_controller.h"

#include <iostream>
#include <vector>

EngineViewController::EngineViewController(int width, int height, const EngineProject& project)
{
    // These pointers borrow from project's strings, and properties borrows this array in turn, so
    // both have to stay unchanged until TvEngineCreate returns.
    std::vector<const char*> argv;
    argv.reserve(project.entrypointArguments.size());
    for (const std::string& arg : project.entrypointArguments)
        argv.push_back(arg.c_str());

    TvEngineProperties properties{};
    properties.assets_path = project.assetsPath.c_str();
    properties.icu_data_path = project.icuDataPath.c_str();
    properties.app_library_path = project.appLibraryPath.c_str();
    properties.entrypoint = project.entrypoint.c_str();
    properties.entrypoint_argc = static_cast<int>(argv.size());
    properties.entrypoint_argv = argv.data();

    engine_ = TvEngineCreate(&properties);
    if (!engine_)
        return;
    controller_ = TvViewControllerCreate(width, height, engine_);
    if (!controller_)
        std::cerr << "Failed to create view controller." << std::endl;
}

EngineViewController::~EngineViewController()
{
    // One destroy call at most: with a controller the engine is not destroyed separately, and it
    // is destroyed directly when controller creation failed.
    if (controller_)
        TvViewControllerDestroy(controller_);
    else if (engine_)
        TvEngineDestroy(engine_);
}

TvViewRef EngineViewController::view() const
{
    return controller_ ? TvViewControllerGetView(controller_) : nullptr;
}

void EngineViewController::ForceRedraw()
{
    if (controller_)
        TvViewControllerForceRedraw(controller_);
}

bool EngineViewController::HandleTopLevelWindowProc(void* window, unsigned int message, uintptr_t wparam,
                                                    intptr_t lparam, intptr_t* result)
{
    return controller_
           && TvViewControllerHandleTopLevelWindowProc(controller_, window, message, wparam, lparam, result);
}
