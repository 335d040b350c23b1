#include "host/common/command_line.h"
#include "host/common/project_paths.h"
#include "host/win32/debug_console.h"
#include "host/win32/engine_window.h"

#include <objbase.h>
#include <windows.h>

#include <cstdlib>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    // A console only when started from one, or under a debugger.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        OpenDebugConsole();

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    EngineProject project = ProjectPaths(u"data");
    // wchar_t is UTF-16 on Windows.
    std::vector<std::string> arguments = CommandLineArgsUtf8(reinterpret_cast<const char16_t*>(GetCommandLineW()));
    project.entrypointArguments = std::move(arguments);

    EngineWindow window(project);
    if (!window.OpenWindow(L"tolvaren", {10, 10}, {1280, 720}))
        return EXIT_FAILURE;
    window.SetQuitWhenClosed(true);

    MSG message;
    // GetMessageW gives -1 on failure, which must end the loop rather than spin it.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    return EXIT_SUCCESS;
}
