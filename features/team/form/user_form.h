// The account form, a bottom sheet: the title, the role chips with the chosen role's description
// (not for one's own account), the name, e-mail, phone and password fields with their messages,
// and Save, which stays in view under the scrolling fields. Closes with true once saved.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/team/form/user_form_controller.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

class AppButton;
class AppTextField;
class ChoiceChip;
class TextLine;

class UserForm : public QWidget {
    Q_OBJECT
public:
    explicit UserForm(std::optional<StaffAccount> account = std::nullopt, QWidget* parent = nullptr);
    ~UserForm() override;

    UserFormController& controller() const { return *controller_.get(); }

    TextLine* title() const { return title_; }
    // The chip of a role; null for none (and all of them for one's own account).
    ChoiceChip* roleChip(const QString& role) const { return chips_.value(role); }
    QWidget* roleChooser() const { return roles_; }
    TextLine* roleDescription() const { return description_; }
    AppTextField* nameField() const { return name_; }
    AppTextField* emailField() const { return email_; }
    AppTextField* phoneField() const { return phone_; }
    AppTextField* passwordField() const { return password_; }
    AppButton* saveButton() const { return save_; }

private:
    QWidget* buildTitle_();
    QWidget* buildRoles_();
    QWidget* buildFields_();
    QWidget* buildSave_();
    void refreshRole_();
    void refreshErrors_();
    void submit_();

    OwnedController<UserFormController> controller_;
    TextLine* title_ = nullptr;
    QWidget* roles_ = nullptr;
    QHash<QString, ChoiceChip*> chips_;
    TextLine* description_ = nullptr;
    AppTextField* name_ = nullptr;
    AppTextField* email_ = nullptr;
    AppTextField* phone_ = nullptr;
    AppTextField* password_ = nullptr;
    AppButton* save_ = nullptr;
    std::vector<Subscription> subs_;
};

// Opens the form for `account`, or for a new account without one; true once it was saved.
QCoro::Task<bool> showUserForm(std::optional<StaffAccount> account = std::nullopt);
