#include "features/auth/auth_routes.h"

#include "core/state/locator.h"
#include "features/auth/forgot_controller.h"
#include "features/auth/forgot_page.h"
#include "features/auth/login_controller.h"
#include "features/auth/login_page.h"
#include "features/auth/register_controller.h"
#include "features/auth/register_page.h"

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
