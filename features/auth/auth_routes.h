// The pages and bindings of the sign-in routes, for the root route table.
#pragma once

#include "core/utils/json.h"

#include <QWidget>

class AuthRoutes {
public:
    AuthRoutes() = delete;

    static QWidget* loginPage(const Json& arguments);
    static void loginBinding(const Json& arguments);
    static QWidget* forgotPage(const Json& arguments);
    static void forgotBinding(const Json& arguments);
    static QWidget* registerPage(const Json& arguments);
    // The controller takes the route's "ref" parameter.
    static void registerBinding(const Json& arguments);
};
