#include "host/common/command_line.h"
#include "host/common/project_paths.h"
#include "host/engine/qt/display_platform.h"
#include "host/engine/qt/guarded_application.h"
#include "host/posix/posix_engine_window.h"

#include <QApplication>
#include <QIcon>

#include <iostream>

int main(int argc, char** argv)
{
    const std::string unusable = UnusableDisplayPlatform(argc, argv);
    if (!unusable.empty()) {
        std::cerr << "tolvaren: " << unusable << std::endl;
        return 1;
    }

    EngineProject project = ProjectPaths(u"data");
    // Taken before QApplication removes the options it understands.
    project.entrypointArguments = CommandLineArgsUtf8(argc, argv);

    // Guarded, so that an exception from an event handler is logged instead of aborting.
    GuardedApplication application(argc, argv);
    ReleaseDisplayProbe();
    // The window decides when the run ends, as on Windows.
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("tolvaren"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/host/tolvaren_256.png")));

    PosixEngineWindow window(project);
    if (!window.OpenWindow(QStringLiteral("tolvaren"), {10, 10}, {1280, 720}))
        return 1;
    window.SetQuitWhenClosed(true);
    QApplication::exec();
    return 0;
}
