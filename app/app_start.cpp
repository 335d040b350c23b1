#include "app/app_start.h"

#include "app/root_view.h"
#include "app/routes/notification_router.h"
#include "app/startup_settle.h"
#include "app/views/build_error_view.h"
#include "core/api/api_cache.h"
#include "core/api/api_client.h"
#include "core/format/fmt.h"
#include "core/net/net_status.h"
#include "core/net/trusted_roots.h"
#include "core/platform/desktop_preferences.h"
#include "core/platform/launch.h"
#include "core/platform/plugin_registry.h"
#include "core/push/push_service.h"
#include "core/session/session_service.h"
#include "core/session/support_contact.h"
#include "core/state/locator.h"
#include "core/state/obs.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "core/utils/error_log.h"
#include "features/common/common.h"
#include "features/maintenance/maintenance.h"
#include "features/update/update.h"
#include "ui/kit/feedback/toast.h"
#include "ui/nav/navigator.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_service.h"

#include <QApplication>
#include <QLayout>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The view's whole content: the previous one goes.
void fill(QWidget* view, QWidget* content)
{
    if (QLayout* old = view->layout()) {
        while (QLayoutItem* item = old->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        delete old;
    }
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

QApplication& application()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        throw std::logic_error("the application runs only inside a QApplication");
    return *app;
}

} // namespace

QList<AppStart::Step> AppStart::steps(QWidget* view)
{
    return {
        {QStringLiteral("toolkit"), [] { application(); }},
        // Qt's critical and fatal messages and std::terminate; exceptions escaping event
        // dispatch come through the host's notify, and detached tasks through `detached`.
        {QStringLiteral("error hooks"), [] { ErrorLog::install(); }},
        // Before anything can send the token: plain http only to this computer.
        {QStringLiteral("back office address"),
         [] {
             if (const std::optional<QString> problem = ApiClient::baseProblem(ApiClient::I().apiBase()))
                 throw std::runtime_error(problem->toStdString());
         }},
        // The system's roots (a fifth of a second and several MiB) are read at the first TLS request,
        // never before the first frame.
        {QStringLiteral("trusted roots"), [] { TrustedRoots::installSoon(); }},
        {QStringLiteral("store"), [] { AppStorage::init(); }},
        {QStringLiteral("theme"),
         [view] {
             ThemeService::I().init();
             ThemeService::I().setRestartHook(&AppStart::restartAtSplash);
             Motion::init();
             // The first frame waits only for the faces it draws; the rest come right after it.
             AppFonts::holdBackUntilFirstFrame();
             AppFonts::ensureLoaded();
             StartupSettle::afterFirstFrame(view, [] { AppFonts::loadHeldBack(); });
             AppTheme::apply(application());
         }},
        {QStringLiteral("cache"), [] { ApiCache::init(); }},
        // Connectivity failures stay inside the service, which keeps its initial state.
        {QStringLiteral("network status"), [] { Locator::put(std::make_unique<NetStatus>()); }},
        // Qt carries every locale's date formats: there is nothing to load for them.
        {QStringLiteral("session"),
         [] {
             SessionService* session = Locator::put(std::make_unique<SessionService>());
             session->setRestartHook(&AppStart::restartAtSplash);
             session->setSignedOutHook(&AppStart::landAtLogin);
             ApiClient::I().onMaintenance = [](std::optional<Json> info) { MaintenanceController::open(info); };
             // An amount written without a currency is in the signed-in store's.
             Fmt::setCurrencyProvider([] {
                 const SessionService* s = SessionService::I();
                 return s ? s->currency() : QString();
             });
         }},
        {QStringLiteral("notifications"),
         [] {
             PushService* push = Locator::put(std::make_unique<PushService>());
             push->setOpener(&NotificationRouter::open);
         }},
        {QStringLiteral("update check"),
         [] {
             UpdateCheck* check = Locator::put(std::make_unique<UpdateCheck>(), {}, true);
             check->setOfferPresenter(&presentUpdateOffer);
             check->start();
         }},
        // The questions and the refusals of opening links show in the interface.
        {QStringLiteral("launching"),
         [] {
             Launch::setWhatsAppChooser(&WhatsAppModeDialog::choose);
             setSupportChannelChooser(&SupportChannelSheet::choose);
             Launch::setErrorHook([](const QString& message) { Toast::error(message); });
         }},
        {QStringLiteral("root view"),
         [view] {
             fill(view, new RootView);
             StartupSettle::trimOnceLanded(Navigator::root());
         }},
    };
}

bool AppStart::run(QWidget* view, const QList<Step>& steps)
{
    for (const Step& step : steps) {
        try {
            step.run();
        } catch (...) {
            // Not a blank window: the reason shows where the interface would have been.
            BuildErrorView* shown = BuildErrorView::forCurrentException();
            if (view)
                fill(view, shown);
            else
                delete shown;
            return false;
        }
    }
    return true;
}

namespace {
DesktopPreferences* followedDesktop = nullptr;
} // namespace

void AppStart::followDesktop(DesktopPreferences* desktop)
{
    followedDesktop = desktop;
    if (!desktop)
        return;
    // The host's reading, not a palette: Qt hands the style other palettes than the system's too.
    ThemeService::I().setSystemPrefersDark([desktop] { return desktop->prefersDark; });
    Motion::setReduceMotionProvider([desktop] { return desktop->reduceAnimations; });
    RootView::setPlatformTextScale([desktop] { return desktop->textScale; });
    desktop->changed = [] {
        Motion::systemChanged();
        const int rebuilds = ThemeService::I().rebuildCount().get();
        ThemeService::I().didChangePlatformBrightness();
        // Every text of the open pages was laid out in the old size: the interface is built
        // again, as for a new theme (once, when the theme has flipped too).
        if (RootView::followTextScale() && ThemeService::I().rebuildCount().get() == rebuilds)
            restartAtSplash();
    };
}

void AppStart::shutdown()
{
    Locator::reset();
    PluginRegistry::setInstance(nullptr);
    if (followedDesktop) {
        followedDesktop->changed = nullptr;
        ThemeService::I().setSystemPrefersDark({});
        Motion::setReduceMotionProvider({});
        RootView::setPlatformTextScale({});
        followedDesktop = nullptr;
    }
}

void AppStart::restartAtSplash()
{
    if (Navigator* root = Navigator::root())
        detached(root->offAll(QStringLiteral("/splash")));
}

void AppStart::landAtLogin()
{
    Navigator* root = Navigator::root();
    if (!root)
        return;
    if (const RouteSettings* current = root->currentRoute(); current && current->name == QLatin1String("/login"))
        return;
    detached(root->offAll(QStringLiteral("/login")));
}
