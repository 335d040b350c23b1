#pragma once

#include "host/common/project_paths.h"
#include "host/engine/engine_api.h"

#include <cstdint>

// Owns the engine started from a project and the engine's view. When the view cannot
// be created it holds the engine alone.
class EngineViewController {
public:
    EngineViewController(int width, int height, const EngineProject& project);
    ~EngineViewController();

    EngineViewController(const EngineViewController&) = delete;
    EngineViewController& operator=(const EngineViewController&) = delete;

    TvEngineRef engine() const { return engine_; }
    TvViewRef view() const;

    void ForceRedraw();
    // True when the engine handled the message; result then holds its answer.
    bool HandleTopLevelWindowProc(void* window, unsigned int message, uintptr_t wparam, intptr_t lparam,
                                  intptr_t* result);

private:
    TvEngineRef engine_ = nullptr;
    TvViewControllerRef controller_ = nullptr;
};
