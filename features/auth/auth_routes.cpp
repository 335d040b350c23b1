#include "features/auth/auth_routes.h"

#include "core/state/locator.h"
#include "features/auth/forgot_controller.h"
#include "features/auth/forgot_page.h"
#include "features/auth/login_controller.h"
#include "features/auth/login_page.h"
#include "features/auth/register_controller.h"
#include "features/auth/register_page.h"
#include "ui/nav/route_table.h"

QList<RouteDef> AuthRoutes::routes()
{
    const auto route = [](const char* name, QWidget* (*page)(const Json&), void (*binding)(const Json&),
                          RouteTransition transition) {
        return RouteDef{QString::fromLatin1(name), page, transition, kPageTransition, kPageTransition, binding};
    };
    return {
        route(kLogin, &loginPage, &loginBinding, RouteTransition::FadeThrough),
        route(kRegister, &registerPage, &registerBinding, RouteTransition::SharedAxisX),
        route(kForgot, &forgotPage, &forgotBinding, RouteTransition::SharedAxisX),
    };
}

QWidget* AuthRoutes::loginPage(const Json&)
{
    return new LoginPage;
}

void AuthRoutes::loginBinding(const Json&)
{
    Locator::lazyPut<LoginController>([] { return std::make_unique<LoginController>(); });
}

QWidget* AuthRoutes::forgotPage(const Json&)
{
    return new ForgotPage;
}

void AuthRoutes::forgotBinding(const Json&)
{
    Locator::lazyPut<ForgotController>([] { return std::make_unique<ForgotController>(); });
}

QWidget* AuthRoutes::registerPage(const Json&)
{
    return new RegisterPage;
}

void AuthRoutes::registerBinding(const Json& arguments)
{
    const std::optional<QString> ref = RegisterController::refFromRoute(arguments);
    Locator::lazyPut<RegisterController>([ref] { return std::make_unique<RegisterController>(ref); });
}
