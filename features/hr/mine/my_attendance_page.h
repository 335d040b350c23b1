// "/employees/hr/me", the signed-in worker's own attendance: his check-in card, the month bar,
// the month's totals, his pay statement when the store lets staff see it, and his days. A pull to
// refresh reloads the month and then the card.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/hr/mine/my_attendance_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QPointer>

#include <vector>

class AttendanceCard;
class HrMonthBar;
class QVBoxLayout;

class MyAttendancePage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 760;
    static constexpr int kGap = 14;

    explicit MyAttendancePage(QWidget* parent = nullptr);
    ~MyAttendancePage() override;

    MyAttendanceController* controller() const { return controller_.get(); }
    AttendanceCard* card() const { return card_; }
    HrMonthBar* monthBar() const { return bar_; }
    // What stands under the month bar: the placeholders, the error, or the month.
    QWidget* content() const { return content_; }

private:
    void show_();

    OwnedController<MyAttendanceController> controller_;
    QVBoxLayout* column_;
    AttendanceCard* card_;
    HrMonthBar* bar_;
    QPointer<QWidget> content_;
    int shownRevision_ = -1;
    std::vector<Subscription> subs_;
};
