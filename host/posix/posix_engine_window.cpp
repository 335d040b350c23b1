/*
 * Fills the window with a running engine before it is first shown. AfterCreate() starts the engine
 * at the client size, registers the plugins, passes on the desktop's preferences and attaches the
 * view. The window stays hidden until the next-frame callback shows it.
 */
#include "host/posix/posix_engine_window.h"

#include "host/engine/plugin_registrant.h"
#include "host/posix/desktop_settings.h"
#include "host/posix/first_frame_exit.h"

#include <QSize>
#include <QWidget>

PosixEngineWindow::PosixEngineWindow(const EngineProject& project) : project_(project) {}

PosixEngineWindow::~PosixEngineWindow()
{
    // The base's destructor would only run its own BeforeDestroy.
    PosixEngineWindow::BeforeDestroy();
}

bool PosixEngineWindow::AfterCreate()
{
    if (!PosixWindow::AfterCreate())
        return false;
    const QSize client = ClientSize();
    controller_ = std::make_unique<EngineViewController>(client.width(), client.height(), project_);
    if (!controller_->engine() || !controller_->view())
        return false;
    RegisterNativePlugins(controller_->engine());
    if (DesktopSettings* desktop = Desktop()) {
        TvEngineRef engine = controller_->engine();
        const auto tell = [engine, desktop] {
            // The middle value is inverted: the engine is told whether animations are off.
            const TvDesktopPreferences preferences{desktop->prefersDark(), !desktop->animationsEnabled(),
                                                   desktop->textScale()};
            TvEngineSetDesktopPreferences(engine, &preferences);
        };
        tell();
        desktopWatch_ = QObject::connect(desktop, &DesktopSettings::changed, desktop, tell);
    }
    AttachContent(static_cast<QWidget*>(TvViewGetNativeWindow(controller_->view())));
    TvEngineSetNextFrameCallback(
        controller_->engine(),
        [](void* self) {
            auto* window = static_cast<PosixEngineWindow*>(self);
            QuitAfterFirstFrameIfAsked(window->GetHandle());
            window->ShowMainWindow();
        },
        this);
    // Asked for after the callback is set, so that the frame it brings about can trigger the
    // callback.
    controller_->ForceRedraw();
    return true;
}

void PosixEngineWindow::BeforeDestroy()
{
    // The watch goes first, because its lambda holds the raw engine handle that resetting the
    // controller gives up. Both steps do nothing when there is nothing to release, as on the
    // CloseWindow() that opens OpenWindow().
    QObject::disconnect(desktopWatch_);
    controller_.reset();
}
