// "/repairs/add" and "/repairs/edit": the repair intake and edit form. The page owns its form
// controller, frames the four steps (client, device, problem, price) with the stepper, the
// draft bar and the bottom bar, slides between steps, and decides what leaving does: back goes
// one step back, and at the first step a changed edit asks, a changed new repair keeps its
// draft and says so.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "core/utils/json.h"
#include "features/repairs/form/repair_form_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <vector>

class AppButton;
class FormStepper;
class QVariantAnimation;
class StepHost;

class RepairFormPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxBodyWidth = 760;
    static constexpr int kStepMs = 450;
    static constexpr int kSkeletons = 5;
    static constexpr int kSkeletonHeight = 70;

    explicit RepairFormPage(const Json& arguments = {}, QWidget* parent = nullptr);
    ~RepairFormPage() override;

    RepairFormController* controller() const { return c_.get(); }

    // What the page shows now, for its checks.
    FormStepper* stepper() const;
    QWidget* draftBar() const { return draftBar_; }
    // The step view shown now; null while the lookups load.
    QWidget* stepView() const;
    AppButton* backButton() const;
    AppButton* nextButton() const;

    // Whether the page may close now (asks or keeps the draft as the form needs).
    QCoro::Task<bool> confirmLeave();
    // The back request: one step back, or the leave flow at the first step.
    void requestBack();

private:
    void showFrame_();
    void showStep_();
    void showBottom_();
    QWidget* makeStep_(int step);
    QCoro::Task<> leave_();

    OwnedController<RepairFormController> c_;
    QPointer<FormStepper> stepper_;
    QPointer<QWidget> draftBar_;
    QPointer<QWidget> draftGap_;
    QPointer<StepHost> host_;
    QPointer<AppButton> left_;
    QPointer<AppButton> right_;
    int shownStep_ = -1;
    bool frameShown_ = false;
    bool leaving_ = false;
    std::vector<Subscription> subs_;
};
