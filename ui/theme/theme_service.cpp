#include "ui/theme/theme_service.h"

#include "core/state/obs.h"
#include "core/storage/app_storage.h"
#include "ui/theme/app_style.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

ThemeService& ThemeService::I()
{
    static ThemeService* instance = new ThemeService();
    return *instance;
}

ThemeService::ThemeService() : rebuildCount_(std::make_unique<Obs<int>>(0)) {}

ThemeService::~ThemeService() = default;

const Obs<int>& ThemeService::rebuildCount() const
{
    return *rebuildCount_;
}

void ThemeService::init()
{
    isDark_ = resolve_(mode());
    if (!observing_ && QCoreApplication::instance()) {
        // The platform announces a new appearance with a theme change to its windows, and
        // with a new application palette where the system palette follows it.
        QCoreApplication::instance()->installEventFilter(this);
        observing_ = true;
    }
}

void ThemeService::setMode(const QString& mode)
{
    const bool changed = mode != AppStorage::themeMode();
    AppStorage::setThemeMode(mode);
    apply_();
    if (changed)
        Q_EMIT modeChanged(mode);
}

QString ThemeService::mode() const
{
    return AppStorage::themeMode();
}

void ThemeService::didChangePlatformBrightness()
{
    if (mode() == QLatin1String("auto"))
        apply_();
}

void ThemeService::setSystemPrefersDark(std::function<bool()> provider)
{
    systemPrefersDark_ = std::move(provider);
}

void ThemeService::setRestartHook(std::function<void()> hook)
{
    restartHook_ = std::move(hook);
}

bool ThemeService::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ThemeChange || (type == QEvent::ApplicationPaletteChange && watched == qApp))
        didChangePlatformBrightness();
    return QObject::eventFilter(watched, event);
}

bool ThemeService::resolve_(const QString& mode) const
{
    if (mode == QLatin1String("dark"))
        return true;
    if (mode == QLatin1String("auto"))
        return systemDark_();
    return false;
}

bool ThemeService::systemDark_() const
{
    if (systemPrefersDark_)
        return systemPrefersDark_();
    if (const std::optional<bool> dark = AppStyle::platformPaletteDark())
        return *dark;
    // Before the application's own palette is installed, the application palette is the
    // platform's.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    return false;
}

void ThemeService::apply_()
{
    const bool dark = resolve_(mode());
    if (dark == isDark_)
        return;
    isDark_ = dark;
    rebuildCount_->set(rebuildCount_->get() + 1);
    Q_EMIT darkChanged(dark);
    // Queued behind the repaints the rebuild has just asked for; flips that come before it
    // runs share the one landing.
    if (restartPending_)
        return;
    restartPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            restartPending_ = false;
            if (restartHook_)
                restartHook_();
        },
        Qt::QueuedConnection);
}
