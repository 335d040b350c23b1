// The sign-in routes of the root navigator: their names, pages and bindings.
#pragma once

#include "core/utils/json.h"

#include <QList>

class QWidget;
struct RouteDef;

class AuthRoutes {
public:
    AuthRoutes() = delete;

    static constexpr const char* kLogin = "/login";
    static constexpr const char* kRegister = "/register";
    static constexpr const char* kForgot = "/forgot";

    static QList<RouteDef> routes();

    static QWidget* loginPage(const Json& arguments);
    static void loginBinding(const Json& arguments);
    static QWidget* forgotPage(const Json& arguments);
    static void forgotBinding(const Json& arguments);
    static QWidget* registerPage(const Json& arguments);
    // The controller takes the route's "ref" parameter.
    static void registerBinding(const Json& arguments);
};
