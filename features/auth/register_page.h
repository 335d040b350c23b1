// "/register": header, step indicator, the current step sliding in, the buttons, the consent
// and the way back to sign-in; after success, the success view. Every state lives in
// RegisterController.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "core/utils/json.h"
#include "features/auth/register_controller.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <vector>

class AppButton;
class AuthLayout;
class RegisterSuccess;
class StepsIndicator;
class TextLine;
class QVBoxLayout;
class QVariantAnimation;

class RegisterPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 480;
    static constexpr int kSlideMs = 380;

    // The route's arguments may carry the referral code ("ref").
    explicit RegisterPage(const Json& arguments = {}, QWidget* parent = nullptr);
    ~RegisterPage() override;

    RegisterController* controller() const { return controller_.get(); }
    AuthLayout* frame() const { return frame_; }
    // The view of the current step (AccountStep, StoreStep or ReviewStep).
    QWidget* stepView() const { return stepView_; }
    AppButton* nextButton() const { return next_; }
    AppButton* previousButton() const { return previous_; }
    QWidget* signInLink() const { return signIn_; }
    RegisterSuccess* successView() const { return success_; }
    TextLine* generalError() const { return general_; }

    // The sign-in link: back to the sign-in page beneath, or in place of this page.
    static void toSignIn();
    // After success: the shell, where the new owner is signed in, as the only page.
    static void toShell();

private:
    void showStep_();
    void showButtons_();
    void showDone_();
    void slide_(QWidget* incoming, const QPixmap& outgoing, bool forward);

    OwnedController<RegisterController> controller_;
    AuthLayout* frame_ = nullptr;
    QWidget* main_ = nullptr;
    StepsIndicator* steps_ = nullptr;
    QWidget* stepHost_ = nullptr;
    QVBoxLayout* stepLayout_ = nullptr;
    QPointer<QWidget> stepView_;
    int shownStep_ = -1;
    TextLine* general_ = nullptr;
    AppButton* previous_ = nullptr;
    AppButton* next_ = nullptr;
    QWidget* signIn_ = nullptr;
    RegisterSuccess* success_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    QPointer<QWidget> slider_;
    std::vector<Subscription> subs_;
};
