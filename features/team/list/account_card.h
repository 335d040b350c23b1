// One staff account as a card: the photo tinted by role with its status dot, the name with
// "(you)", the e-mail, the role pill with "Blocked" for an account that is not active, and the
// buttons that apply to it (open, call, block or activate). A tap elsewhere on the card edits it.
#pragma once

#include "features/team/model/staff_account.h"
#include "ui/kit/layout/app_card.h"

#include <functional>

class GlyphButton;
class TextLine;
class UserAvatar;

class AccountCard : public AppCard {
    Q_OBJECT
public:
    static constexpr int kAvatar = 46;
    static constexpr int kDot = 13;
    static constexpr int kRadius = 16;

    struct Actions {
        std::function<void()> edit;
        std::function<void()> photo;
        std::function<void()> enter;
        std::function<void()> call;
        std::function<void()> toggle;
    };

    // Without `actions.enter` there is no open-account button.
    AccountCard(const StaffAccount& account, Actions actions, QWidget* parent = nullptr);

    const StaffAccount& account() const { return account_; }
    UserAvatar* avatar() const { return avatar_; }
    QWidget* avatarButton() const { return avatarButton_; }
    QWidget* statusDot() const { return dot_; }
    TextLine* nameLine() const { return name_; }
    // Null when the account has none.
    TextLine* youLine() const { return you_; }
    TextLine* roleLine() const { return role_; }
    TextLine* blockedLine() const { return blocked_; }
    GlyphButton* enterButton() const { return enter_; }
    GlyphButton* callButton() const { return call_; }
    GlyphButton* toggleButton() const { return toggle_; }

private:
    QWidget* buildAvatar_(const std::function<void()>& photo);
    QWidget* buildTexts_();
    void buildButtons_(QLayout* row, const Actions& actions);
    void retranslate_();

    StaffAccount account_;
    UserAvatar* avatar_ = nullptr;
    QWidget* avatarButton_ = nullptr;
    QWidget* dot_ = nullptr;
    TextLine* name_ = nullptr;
    TextLine* you_ = nullptr;
    TextLine* role_ = nullptr;
    TextLine* blocked_ = nullptr;
    GlyphButton* enter_ = nullptr;
    GlyphButton* call_ = nullptr;
    GlyphButton* toggle_ = nullptr;
};
