#pragma once

#include "host/common/project_paths.h"
#include "host/engine/view_controller.h"
#include "host/posix/posix_window.h"

#include <memory>

// The main window: starts the engine, puts its view in as the content and shows
// itself when the engine reports its first frame.
class PosixEngineWindow : public PosixWindow {
public:
    explicit PosixEngineWindow(const EngineProject& project);
    ~PosixEngineWindow() override;

protected:
    bool AfterCreate() override;
    void BeforeDestroy() override;

private:
    EngineProject project_;
    std::unique_ptr<EngineViewController> controller_;
};
