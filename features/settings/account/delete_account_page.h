// "/settings/delete-account": what the deletion closes and keeps, the choice between the account
// and the whole store for an admin, the password, the box that must be ticked, and the button
// that asks once more before the request.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/settings/account/account_deletion_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <vector>

class AppButton;
class AppTextField;
class QCheckBox;
class QGraphicsOpacityEffect;
class TextButton;
class TextLine;

class DeleteAccountPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 680;
    // How the button is drawn while the box is unticked.
    static constexpr qreal kUntickedOpacity = 0.5;

    explicit DeleteAccountPage(QWidget* parent = nullptr);
    ~DeleteAccountPage() override;

    AccountDeletionController* controller() const { return controller_.get(); }

    // Parts, for tests; a scope tile is null for an account that has no choice.
    QWidget* scopeTile(const QString& scope) const;
    bool scopeTileSelected(const QString& scope) const;
    AppTextField* reasonField() const { return reason_; }
    AppTextField* passwordField() const { return password_; }
    QCheckBox* understandBox() const { return box_; }
    TextLine* understandText() const { return boxText_; }
    AppButton* deleteButton() const { return button_; }
    qreal buttonOpacity() const;
    TextButton* readMoreButton() const { return more_; }

private:
    QWidget* warning_();
    QWidget* scope_();
    QWidget* facts_();
    QWidget* form_();
    void sync_();
    QCoro::Task<> delete_();

    OwnedController<AccountDeletionController> controller_;
    QWidget* storeTile_ = nullptr;
    QWidget* userTile_ = nullptr;
    AppTextField* reason_ = nullptr;
    AppTextField* password_ = nullptr;
    QCheckBox* box_ = nullptr;
    TextLine* boxText_ = nullptr;
    AppButton* button_ = nullptr;
    QGraphicsOpacityEffect* buttonFade_ = nullptr;
    TextButton* more_ = nullptr;
    std::vector<Subscription> subs_;
};
