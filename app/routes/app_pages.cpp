#include "app/routes/app_pages.h"

#include "app/build_error_view.h"
#include "features/auth/auth_routes.h"
#include "features/common/coming_soon_page.h"
#include "features/maintenance/maintenance_page.h"
#include "features/diagnostics/connection_check_page.h"
#include "features/shell/shell_page.h"
#include "features/repairs/print/repair_print_page.h"
#include "features/splash/splash_page.h"
#include "features/update/update_page.h"

namespace {

using Build = std::function<QWidget*(const Json& arguments)>;

// A page that throws while it is built shows the error view in its place.
std::function<QWidget*(const Json&)> guarded(Build build)
{
    return [build = std::move(build)](const Json& arguments) {
        return BuildErrorView::guard([&] { return build(arguments); });
    };
}

// A route whose page comes with a later piece of work: the placeholder under the route's name.
Build soon(const QString& name)
{
    return [name](const Json&) -> QWidget* { return new ComingSoonPage(name); };
}

RouteDef def(const char* name, Build build, RouteTransition transition,
             std::chrono::milliseconds duration = AppPages::kDuration)
{
    const QString route = QString::fromLatin1(name);
    if (!build)
        build = soon(route);
    return RouteDef{route, guarded(std::move(build)), transition, duration, duration, {}};
}

} // namespace

const QList<RouteDef>& AppPages::routes()
{
    using T = RouteTransition;
    static const QList<RouteDef> list{
        def("/splash", [](const Json&) -> QWidget* { return new SplashPage; }, T::Fade, kFadeDuration),
        [] {
            RouteDef d = def("/login", &AuthRoutes::loginPage, T::FadeThrough);
            d.binding = &AuthRoutes::loginBinding;
            return d;
        }(),
        [] {
            RouteDef d = def("/register", &AuthRoutes::registerPage, T::SharedAxisX);
            d.binding = &AuthRoutes::registerBinding;
            return d;
        }(),
        [] {
            RouteDef d = def("/forgot", &AuthRoutes::forgotPage, T::SharedAxisX);
            d.binding = &AuthRoutes::forgotBinding;
            return d;
        }(),
        def("/connection-check", [](const Json&) -> QWidget* { return new ConnectionCheckPage; }, T::SharedAxisX),
        def("/app", [](const Json&) -> QWidget* { return new ShellPage; }, T::FadeThrough),
        def("/repairs/add", {}, T::SlideUp),
        def("/repairs/edit", {}, T::SharedAxisX),
        def("/repairs/print", [](const Json& args) -> QWidget* { return new RepairPrintPage(args); }, T::SharedAxisX),
        def("/trading/form", {}, T::SlideUp),
        def("/update", [](const Json& args) -> QWidget* { return new UpdatePage(args); }, T::Fade, kFadeDuration),
        def("/maintenance", [](const Json& args) -> QWidget* { return new MaintenancePage(args); }, T::Fade,
            kFadeDuration),
        def("/settings/delete-account", {}, T::SharedAxisX),
        def("/scan", {}, T::Fade),
    };
    return list;
}

const RouteDef& AppPages::unknown()
{
    // A horizontal slide stands in for the toolkit's default transition.
    static const RouteDef fallback = def(kUnknownRoute, {}, RouteTransition::SharedAxisX, kDefaultDuration);
    return fallback;
}

const RouteTable& AppPages::table()
{
    static const RouteTable t(routes(), unknown());
    return t;
}
