/*
 * Pairs each sign-in path with the function that makes its page and the transition that brings it
 * in. Nothing is constructed while the table is built, since it holds function pointers; the
 * register page alone receives the route's arguments.
 */
#include "features/auth/auth_routes.h"

#include "features/auth/forgot_page.h"
#include "features/auth/login_page.h"
#include "features/auth/register_page.h"
#include "ui/nav/route_table.h"

QList<RouteDef> AuthRoutes::routes()
{
    const auto route = [](const char* name, QWidget* (*page)(const Json&), RouteTransition transition) {
        return RouteDef{QString::fromLatin1(name), page, transition, kPageTransition, kPageTransition};
    };
    // The login page opens the other two, which share the sideways axis.
    return {
        route(kLogin, &loginPage, RouteTransition::FadeThrough),
        route(kRegister, &registerPage, RouteTransition::SharedAxisX),
        route(kForgot, &forgotPage, RouteTransition::SharedAxisX),
    };
}

QWidget* AuthRoutes::loginPage(const Json&)
{
    return new LoginPage;
}

QWidget* AuthRoutes::forgotPage(const Json&)
{
    return new ForgotPage;
}

QWidget* AuthRoutes::registerPage(const Json& arguments)
{
    return new RegisterPage(arguments);
}
