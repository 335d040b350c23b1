#pragma once

#include "host/common/project_paths.h"
#include "host/engine/view_controller.h"
#include "host/posix/posix_window.h"

#include <QMetaObject>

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
    // Tells the engine of the desktop's new preferences while it stands.
    QMetaObject::Connection desktopWatch_;
};
