// "/employees": the shop's staff accounts. Placeholders until the first answer (or the error view
// with its retry when that failed), then the HR section chips on "team" and one card per account in
// the service's order. "Add Employee" and a card open the account form; a saved form, a block or an
// activation and a new photo load the list again, in place.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/team/list/employees_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QList>
#include <QPointer>

#include <vector>

class AccountCard;
class AppButton;
class QStackedLayout;
class QVBoxLayout;

class EmployeesPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kSkeletonCount = 5;
    static constexpr int kSkeletonHeight = 72;
    static constexpr int kMaxWidth = 900;
    static constexpr int kCardGap = 10;
    // The cards' entrance starts after the header's.
    static constexpr int kEntranceOffset = 3;

    explicit EmployeesPage(QWidget* parent = nullptr);
    ~EmployeesPage() override;

    EmployeesController* controller() const { return controller_.get(); }

    // What the page shows, for its checks.
    bool skeletonShown() const;
    bool errorShown() const;
    bool listShown() const;
    AppButton* addButton() const { return add_; }
    QWidget* sectionBar() const { return sectionBar_; }
    QList<AccountCard*> cards() const;
    AccountCard* card(const QString& name) const;
    // How many forms the page has opened.
    int formsOpened() const { return formsOpened_; }

    // Opens the form for `account`, or for a new one; the list loads again once it was saved.
    void openForm(std::optional<StaffAccount> account = std::nullopt);

private:
    QWidget* buildBody_();
    void show_();
    void showCards_();

    OwnedController<EmployeesController> controller_;
    AppButton* add_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QWidget* skeleton_ = nullptr;
    QWidget* errorHost_ = nullptr;
    QVBoxLayout* errorLayout_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* sectionBar_ = nullptr;
    QWidget* cardsHost_ = nullptr;
    QVBoxLayout* cardsLayout_ = nullptr;
    QList<QPointer<AccountCard>> cards_;
    bool entered_ = false;
    int formsOpened_ = 0;
    std::vector<Subscription> subs_;
};
