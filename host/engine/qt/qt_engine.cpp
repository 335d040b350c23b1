#include "host/engine/qt/qt_engine.h"

#include "host/engine/qt/guarded_application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QTimer>
#include <QWidget>

#ifndef _WIN32
#include "host/engine/qt/display_platform.h"
#else
#include <windows.h>
#endif

#include <iostream>
#include <utility>

namespace {

QString fromUtf16(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// QApplication keeps references to argc and argv for its whole life.
int applicationArgc = 1;
char applicationName[] = "tolvaren";
char* applicationArgv[] = {applicationName, nullptr};

} // namespace

std::unique_ptr<QtEngine> QtEngine::create(const TvEngineProperties& properties)
{
    std::unique_ptr<QtEngine> engine(new QtEngine);

    if (!QCoreApplication::instance()) {
#ifndef _WIN32
        const std::string unusable = UnusableDisplayPlatform(applicationArgc, applicationArgv);
        if (!unusable.empty()) {
            std::cerr << "tolvaren: " << unusable << std::endl;
            return nullptr;
        }
#endif
        engine->ownedApplication_ = std::make_unique<GuardedApplication>(applicationArgc, applicationArgv);
#ifndef _WIN32
        ReleaseDisplayProbe();
#endif
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::cerr << "tolvaren: the engine needs a widget application" << std::endl;
        return nullptr;
    }

    // The library path is relative to the executable's folder. The assets and ICU data
    // paths name nothing Qt needs: assets are resources inside the library, and Qt uses
    // the system's ICU.
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .absoluteFilePath(QDir::fromNativeSeparators(fromUtf16(properties.app_library_path)));
    engine->library_.setFileName(path);
    // Functions bind when first called, not all at load: start-up resolves only what it runs.
    if (!engine->library_.load()) {
        std::cerr << "tolvaren: cannot load the application library " << path.toStdString() << ": "
                  << engine->library_.errorString().toStdString() << std::endl;
        return nullptr;
    }
    const char* symbol =
        properties.entrypoint && *properties.entrypoint ? properties.entrypoint : TOLVAREN_APP_ENTRY_SYMBOL;
    engine->entry_ = reinterpret_cast<TolvarenAppEntry>(engine->library_.resolve(symbol));
    if (!engine->entry_) {
        std::cerr << "tolvaren: the application library " << path.toStdString() << " has no entry routine " << symbol
                  << std::endl;
        return nullptr;
    }

    // Also when the host made the application itself, as the Linux entry does.
    if (auto* guarded = dynamic_cast<GuardedApplication*>(QCoreApplication::instance()))
        guarded->setErrorHandler(
            reinterpret_cast<TolvarenAppDispatchError>(engine->library_.resolve(TOLVAREN_APP_DISPATCH_ERROR_SYMBOL)));

    // Optional: a library without it has nothing to close.
    engine->shutdown_ = reinterpret_cast<TolvarenAppShutdown>(engine->library_.resolve(TOLVAREN_APP_SHUTDOWN_SYMBOL));

    for (int i = 0; i < properties.entrypoint_argc; ++i)
        engine->arguments_.emplace_back(properties.entrypoint_argv[i] ? properties.entrypoint_argv[i] : "");
    engine->timers_ = std::make_unique<QObject>();
    engine->context_.plugins = &engine->registry_;
    engine->context_.desktop = &engine->desktop_;
    return engine;
}

QtEngine::~QtEngine()
{
    timers_.reset();
    // The root view goes first: it is the application's, and may still hold plugins. Then the
    // application's services, which hold plugins too, and only then the plugins.
    delete view_.data();
    if (entryRan_ && shutdown_)
        shutdown_();
    registry_ = PluginRegistry();
    plugins_.clear();
    // The library stays mapped: objects and resources it registered live until exit.
    ownedApplication_.reset();
}

bool QtEngine::createView(int width, int height)
{
    if (view_ || width <= 0 || height <= 0)
        return false;
    view_ = new QWidget;
    view_->setObjectName(QStringLiteral("tolvarenView"));
    view_->setFocusPolicy(Qt::StrongFocus);
    const qreal ratio = view_->devicePixelRatioF();
    view_->resize(qRound(width / ratio), qRound(height / ratio));
    context_.view = view_;
    QTimer::singleShot(0, timers_.get(), [this] { run(); });
    return true;
}

void QtEngine::run()
{
    std::vector<const char*> argv;
    for (const std::string& arg : arguments_)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    entry_(&context_, static_cast<int>(arguments_.size()), argv.data());
    entryRan_ = true;
    scheduleFrame();
}

TvPluginRegistrar* QtEngine::registrar(const char* name)
{
    const std::string key = name ? name : "";
    auto& slot = registrars_[key];
    if (!slot)
        slot = std::make_unique<TvPluginRegistrar>(TvPluginRegistrar{this, key});
    return slot.get();
}

void QtEngine::keepPlugin(std::unique_ptr<NativePlugin> plugin)
{
    plugins_.push_back(std::move(plugin));
}

void QtEngine::setNextFrameCallback(TvNextFrameCallback callback, void* userData)
{
    nextFrame_ = callback;
    nextFrameData_ = userData;
}

void QtEngine::setDesktopPreferences(const TvDesktopPreferences& preferences)
{
    if (desktop_.prefersDark == preferences.prefers_dark && desktop_.reduceAnimations == preferences.reduce_animations
        && desktop_.textScale == preferences.text_scale)
        return;
    desktop_.prefersDark = preferences.prefers_dark;
    desktop_.reduceAnimations = preferences.reduce_animations;
    desktop_.textScale = preferences.text_scale;
    if (desktop_.changed)
        desktop_.changed();
}

void QtEngine::forceRedraw()
{
    if (view_ && view_->isVisible())
        view_->update();
    scheduleFrame();
}

void QtEngine::scheduleFrame()
{
    if (frameScheduled_)
        return;
    frameScheduled_ = true;
    QTimer::singleShot(0, timers_.get(), [this] { presentFrame(); });
}

// Qt paints no widget of a hidden window, so a frame here is the root view rendered
// offscreen for a single pixel: rendering a hidden widget first polishes it, activates its
// layouts and sends its pending resizes, so the frame is what the window will show when
// mapped, without painting the whole view into an image nobody reads (the window paints
// it again on expose anyway).
// Until the entry routine has built the root view there is no frame at all.
void QtEngine::presentFrame()
{
    frameScheduled_ = false;
    if (!entryRan_ || !view_)
        return;

    const qreal ratio = view_->devicePixelRatioF();
    QImage frame(QSize(1, 1) * ratio, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    view_->render(&frame, QPoint(), QRegion(0, 0, 1, 1));

    const TvNextFrameCallback callback = std::exchange(nextFrame_, nullptr);
    void* data = std::exchange(nextFrameData_, nullptr);
    if (callback)
        callback(data);
}

void QtEngine::reloadSystemFonts()
{
#ifdef _WIN32
    // Only top-level windows hear of font changes; Qt rereads its font list when its
    // own window does.
    if (view_)
        SendMessageW(reinterpret_cast<HWND>(view_->winId()), WM_FONTCHANGE, 0, 0);
#endif
    // Widgets resolve their fonts again.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::ApplicationFontChange));
}
