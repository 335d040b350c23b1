// "/forgot": the e-mail form and, once the service took the request, the confirmation.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/auth/forgot_controller.h"

#include <QWidget>

class AppButton;
class AppTextField;
class AuthLayout;
class QStackedLayout;

// Holds both states for its whole life and switches between them, so going from one to the other
// builds no widgets.
class ForgotPage : public QWidget {
    Q_OBJECT
public:
    explicit ForgotPage(QWidget* parent = nullptr);
    ~ForgotPage() override;

    ForgotController* controller() const { return controller_.get(); }
    AuthLayout* frame() const { return frame_; }
    AppTextField* emailField() const { return email_; }
    AppButton* sendButton() const { return send_; }
    QWidget* backLink() const { return backLink_; }
    AppButton* doneButton() const { return done_; }
    bool showsConfirmation() const;

private:
    void showState_(bool sent);

    // Declared ahead of the subscriptions: members are destroyed in reverse order, so the
    // controller outlives them.
    OwnedController<ForgotController> controller_;
    AuthLayout* frame_ = nullptr;
    // Holds `form_` and `confirmation_`; its current widget tells which state shows.
    QStackedLayout* states_ = nullptr;
    QWidget* form_ = nullptr;
    QWidget* confirmation_ = nullptr;
    AppTextField* email_ = nullptr;
    AppButton* send_ = nullptr;
    QWidget* backLink_ = nullptr;
    AppButton* done_ = nullptr;
    // Kept as a plain QWidget because its class is local to the source file.
    QWidget* mark_ = nullptr;
    Subscription sendingSub_;
    Subscription sentSub_;
};
