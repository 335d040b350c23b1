// The state behind "/employees": the staff accounts of the last users_list answer and the failure
// of the last load, with the actions on one account: block or activate it, open it (act as it), and
// set its photo. A list that was shown once stays as it was when a later load fails. The questions
// before blocking and opening are asked through `ask`, which the page sets; without it nothing is
// asked and nothing is done.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/state/ui_text.h"
#include "features/team/model/staff_account.h"

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class EmployeesController : public Controller {
    Q_OBJECT
public:
    // A yes/no question before an action.
    struct Question {
        UiText title;
        QString text;
        UiText confirm;
        bool danger = false;
    };
    using Ask = std::function<QCoro::Task<bool>(Question)>;

    explicit EmployeesController(QObject* parent = nullptr);
    ~EmployeesController() override;

    // None until the first answer; then the last answer's accounts in the service's order.
    Obs<std::optional<QList<StaffAccount>>> accounts;
    // The failure of the last load; it shows only while no answer ever came.
    Obs<std::exception_ptr> error;
    // A photo upload runs.
    Obs<bool> photoBusy{false};

    void setAsk(Ask ask) { ask_ = std::move(ask); }

    // Whether the account may be opened now: the service allows it, and no staff account is being
    // acted as already (the session's switch does nothing then).
    bool canEnter(const StaffAccount& account) const;

    QCoro::Task<> load();
    QCoro::Task<> toggle(StaffAccount account);
    QCoro::Task<> enter(StaffAccount account);
    QCoro::Task<> photo(StaffAccount account);

protected:
    void onInit() override;

private:
    Ask ask_;
    int generation_ = 0;
};
