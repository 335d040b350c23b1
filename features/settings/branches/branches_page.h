// "/settings/branches": the branch group with a one-tap switch to another store, the link of a
// store by its code, this account's own code with its renewal, and how the group is made.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/settings/branches/branches_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QList>

#include <vector>

class AnswerStack;
class AppButton;
class AppTextField;
class BranchTile;
class QAbstractButton;
class QVBoxLayout;
class TextButton;
class TextLine;

class BranchesPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 820;

    explicit BranchesPage(QWidget* parent = nullptr);
    ~BranchesPage() override;

    BranchesController* controller() const { return controller_.get(); }

    // Parts, for tests; null until loaded.
    const QList<BranchTile*>& tiles() const { return tiles_; }
    QAbstractButton* unlinkButton(int index) const;
    QWidget* emptyBlock() const { return empty_; }
    AppTextField* codeField() const { return codeField_; }
    AppButton* linkButton() const { return link_; }
    QWidget* codeBox() const { return codeBox_; }
    TextLine* codeLine() const { return code_; }
    TextButton* regenButton() const { return regen_; }
    bool skeletonShown() const;
    bool errorShown() const;

private:
    void show_();
    QWidget* content_();
    QWidget* listCard_();
    QWidget* linkCard_();
    QWidget* codeCard_();
    void fill_(const BranchGroup& group);
    void syncBusy_();
    QCoro::Task<> askRegen_();
    QCoro::Task<> askUnlink_(Branch branch);

    OwnedController<BranchesController> controller_;
    AnswerStack* stack_ = nullptr;
    bool entered_ = false;
    QVBoxLayout* tileColumn_ = nullptr;
    QList<BranchTile*> tiles_;
    QWidget* empty_ = nullptr;
    AppTextField* codeField_ = nullptr;
    AppButton* link_ = nullptr;
    QWidget* codeBox_ = nullptr;
    TextLine* code_ = nullptr;
    TextButton* regen_ = nullptr;
    std::vector<Subscription> subs_;
};
