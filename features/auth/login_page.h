// "/login": the e-mail and password form inside the auth frame.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/auth/login_controller.h"

#include <QWidget>

class AppButton;
class AppTextField;
class AuthLayout;
class ErrorBox;

class LoginPage : public QWidget {
    Q_OBJECT
public:
    explicit LoginPage(QWidget* parent = nullptr);
    ~LoginPage() override;

    LoginController* controller() const { return controller_.get(); }
    AuthLayout* frame() const { return frame_; }
    AppTextField* emailField() const { return email_; }
    AppTextField* passwordField() const { return password_; }
    AppButton* signInButton() const { return signIn_; }
    AppButton* createButton() const { return create_; }
    QWidget* forgotButton() const { return forgot_; }
    ErrorBox* errorBox() const { return error_; }

private:
    // Declared before the subscriptions, and members are destroyed in reverse order, so
    // loadingSub_ and errorSub_ go while controller_ still exists. Keep this order.
    OwnedController<LoginController> controller_;
    // The pointers from here to error_ are plain and delete nothing by themselves; a widget
    // parented below the page is deleted by the QWidget base destructor, after controller_ is
    // gone.
    AuthLayout* frame_ = nullptr;
    AppTextField* email_ = nullptr;
    AppTextField* password_ = nullptr;
    AppButton* signIn_ = nullptr;
    AppButton* create_ = nullptr;
    QWidget* forgot_ = nullptr;
    ErrorBox* error_ = nullptr;
    Subscription loadingSub_;
    Subscription errorSub_;
};
