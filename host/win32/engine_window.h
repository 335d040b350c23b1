#pragma once

#include "host/common/project_paths.h"
#include "host/engine/view_controller.h"
#include "host/win32/win32_window.h"

#include <memory>

// The main window: hosts the engine's view and shows itself on the engine's first
// frame. The engine sees every top-level message first.
class EngineWindow : public Win32Window {
public:
    explicit EngineWindow(const EngineProject& project);
    ~EngineWindow() override;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
    bool AfterCreate() override;
    void BeforeDestroy() override;

private:
    EngineProject project_;
    std::unique_ptr<EngineViewController> controller_;
};
