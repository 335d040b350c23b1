#include "host/win32/engine_window.h"

#include "host/engine/plugin_registrant.h"
#include "host/win32/desktop_settings.h"

namespace {

// The engine learns what the desktop prefers before its first frame and after every change.
void TellDesktopPreferences(TvEngineRef engine)
{
    const TvDesktopPreferences preferences{DesktopPrefersDark().value_or(false), !DesktopAnimationsEnabled(),
                                           DesktopTextScale()};
    TvEngineSetDesktopPreferences(engine, &preferences);
}

} // namespace

EngineWindow::EngineWindow(const EngineProject& project) : project_(project) {}

EngineWindow::~EngineWindow()
{
    controller_.reset();
}

bool EngineWindow::AfterCreate()
{
    if (!Win32Window::AfterCreate())
        return false;

    const RECT frame = GetClientArea();
    controller_ = std::make_unique<EngineViewController>(frame.right - frame.left, frame.bottom - frame.top, project_);
    if (!controller_->engine() || !controller_->view())
        return false;

    RegisterNativePlugins(controller_->engine());
    TellDesktopPreferences(controller_->engine());
    AttachContent(static_cast<HWND>(TvViewGetNativeWindow(controller_->view())));

    TvEngineSetNextFrameCallback(
        controller_->engine(), [](void* self) { static_cast<EngineWindow*>(self)->ShowMainWindow(); }, this);
    // The first frame may already be presented; this makes sure the callback fires.
    controller_->ForceRedraw();
    return true;
}

LRESULT EngineWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (controller_) {
        intptr_t result = 0;
        if (controller_->HandleTopLevelWindowProc(window, message, wparam, lparam, &result))
            return result;
    }
    if (message == WM_FONTCHANGE && controller_)
        TvEngineReloadSystemFonts(controller_->engine());
    // The app theme ("ImmersiveColorSet"), the animation switch and the text size announce
    // themselves so.
    if (message == WM_SETTINGCHANGE && controller_)
        TellDesktopPreferences(controller_->engine());
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}

void EngineWindow::BeforeDestroy()
{
    controller_.reset();
}
