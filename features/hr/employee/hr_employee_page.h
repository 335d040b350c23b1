// "/employees/hr/employee", one worker's file for a month: his salary statement (what he earned,
// the payments with their undo, the open advances, the repairs and sales that earned commission),
// his month's attendance with a day editor, and his profile. With id 0 the page is the profile form
// of a new worker alone, and becomes that worker's statement once the form saved.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "core/utils/json.h"
#include "features/hr/employee/hr_employee_controller.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/kit/lists/pill_tabs.h"

#include <QPointer>
#include <QString>

#include <vector>

class HrMonthBar;
class QVBoxLayout;

class HrEmployeePage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 820;
    static constexpr int kGap = 14;

    // `args` as the route reads them ({id, tab, month}).
    explicit HrEmployeePage(const Json& args, QWidget* parent = nullptr);
    ~HrEmployeePage() override;

    HrEmployeeController* controller() const { return controller_.get(); }
    PillTabs<QString>* tabs() const { return tabs_; }
    HrMonthBar* monthBar() const { return bar_; }
    // What stands under the tabs and the month bar: placeholders, the error, or the tab.
    QWidget* content() const { return content_; }

    // The three sheets and the undo question, as the statement and the days open them.
    void openPay();
    void openAdvance();
    void undo(const Json& paymentId);
    void editDay(const Json& day);

private:
    void show_();
    void frame_();
    QWidget* tabContent_();
    QWidget* statement_();
    QWidget* attendance_();
    QWidget* profile_();

    OwnedController<HrEmployeeController> controller_;
    QVBoxLayout* column_;
    PillTabs<QString>* tabs_;
    HrMonthBar* bar_;
    QPointer<QWidget> content_;
    QString shownTab_;
    int shownRevision_ = -1;
    bool refreshing_ = false;
    std::vector<Subscription> subs_;
};
