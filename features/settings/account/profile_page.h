// "/settings/profile": who is signed in, the password change, the interface language, sign-out
// and the way to the account's deletion. The header shows the profile as it is when the page
// opens.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/settings/account/password_change_controller.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/theme/tv_icon.h"

#include <QHash>
#include <QPointer>

#include <vector>

class AppButton;
class AppTextField;
class SettingsRow;
class TextLine;
class ToggleSwitch;
class UserAvatar;

class ProfilePage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 680;
    static constexpr int kAvatarSize = 60;

    explicit ProfilePage(QWidget* parent = nullptr);
    ~ProfilePage() override;

    PasswordChangeController* controller() const { return controller_.get(); }

    // Parts, for tests.
    UserAvatar* avatar() const { return avatar_; }
    TextLine* nameLine() const { return name_; }
    TextLine* emailLine() const { return email_; }
    TextLine* roleLine() const { return role_; }
    // "cur", "next" or "confirm".
    AppTextField* field(const QString& key) const { return fields_.value(key); }
    ToggleSwitch* logoutOthersSwitch() const { return logoutOthers_; }
    AppButton* changeButton() const { return change_; }
    // "language", "logout" or "delete".
    SettingsRow* row(const QString& name) const;

private:
    QWidget* header_();
    QWidget* passwordCard_();
    QWidget* actions_();
    AppTextField* passwordField_(const char* key, const char* label, TvIcon icon, Obs<QString>& text,
                                 Obs<std::optional<QString>>& error);

    OwnedController<PasswordChangeController> controller_;
    UserAvatar* avatar_ = nullptr;
    TextLine* name_ = nullptr;
    TextLine* email_ = nullptr;
    TextLine* role_ = nullptr;
    QHash<QString, AppTextField*> fields_;
    ToggleSwitch* logoutOthers_ = nullptr;
    AppButton* change_ = nullptr;
    QWidget* actions_card_ = nullptr;
    QPointer<TextLine> languageName_;
    std::vector<Subscription> subs_;
};
