// The sign-in routes of the root navigator: their names and pages.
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
    static QWidget* forgotPage(const Json& arguments);
    // The page takes the route's "ref" parameter.
    static QWidget* registerPage(const Json& arguments);
};
