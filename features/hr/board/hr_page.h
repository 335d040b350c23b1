// "/employees/hr", the manager's HR board: the section chips and under them one of three tabs,
// today's attendance with check-in and check-out on a worker's behalf, a month's payroll, or the
// store's attendance settings. Each tab shows its last answer at once when the manager comes back
// to it, while it reloads; placeholders while a tab has none, the error with a retry when its
// first load failed. "Add employee" and the rows open the worker file; the tab reloads when it
// returns.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/hr/board/hr_board_controller.h"
#include "ui/kit/layout/page_scaffold.h"

#include <QPointer>
#include <QString>

#include <vector>

class AppButton;
class QVBoxLayout;

class HrPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 900;
    static constexpr int kGap = 14;

    explicit HrPage(const QString& tab, QWidget* parent = nullptr);
    ~HrPage() override;

    HrBoardController* controller() const { return controller_.get(); }

    // Parts, for the page's checks.
    QWidget* sectionBar() const { return bar_; }
    QWidget* content() const { return content_; }
    AppButton* addButton() const { return add_; }

private:
    void show_();
    void showBar_();
    QWidget* tabContent_();
    void open_(Json args);

    OwnedController<HrBoardController> controller_;
    AppButton* add_;
    QVBoxLayout* column_;
    QPointer<QWidget> bar_;
    QString barTab_;
    QPointer<QWidget> content_;
    // What the content shows: the tab and the revision it was built at.
    QString shownTab_;
    int shownRevision_ = -1;
    std::vector<Subscription> subs_;
};
