// The state behind the signed-in worker's own attendance page: the month shown and the last
// answer of the "my" action, the pay terms and statement of that month. It loads when made and on
// a month change, a retry or a pull to refresh only, not on the change tick.
//
// Loads are numbered: an answer overtaken by a newer load is dropped. While a new month loads the
// old month's figures stay; a load of another month that fails shows the error, not them.
#pragma once

#include "core/api/api_exception.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"
#include "features/hr/model/hr_statement.h"

#include <QDate>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class MyAttendanceController : public Controller {
    Q_OBJECT
public:
    explicit MyAttendanceController(QDate today = QDate::currentDate(), QObject* parent = nullptr);
    ~MyAttendanceController() override;

    // The first day of the month shown.
    Obs<QDate> month;
    // Raised with each answer or failure that changes what the page shows.
    Obs<int> revision{0};

    bool hasData() const { return data_.has_value(); }
    const std::optional<ApiException>& error() const { return error_; }
    bool showEarnings() const;
    const Json& employee() const { return employee_; }
    const HrStatement& statement() const { return statement_; }

    // GET hr "my" for the month shown; never throws.
    QCoro::Task<> load();
    void setMonth(QDate first);

protected:
    void onInit() override;

private:
    void changed_() { revision.set(revision.get() + 1); }

    std::optional<Json> data_;
    QString dataMonth_;
    Json employee_ = Json::object();
    HrStatement statement_;
    std::optional<ApiException> error_;
    int seq_ = 0;
};
