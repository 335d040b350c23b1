// The state behind one worker's file: his id (0 while he is new), the tab and month shown, and the
// last answer of the "employee" action for that month, with the writes the file makes (a salary
// payment, an advance, a payment undone, a day set by hand). It loads when made for an existing
// worker and on a month change, a retry, a pull to refresh, after each write and after the profile
// saved; not on the change tick.
//
// Loads are numbered: an answer overtaken by a newer load is dropped. While a new month loads the
// old month's figures stay; a load of another month that fails shows the error, not them.
#pragma once

#include "core/api/api_exception.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"
#include "features/hr/model/hr_employee_file.h"

#include <QDate>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class HrEmployeeController : public Controller {
    Q_OBJECT
public:
    static constexpr const char* kPay = "pay";
    static constexpr const char* kAttendance = "att";
    static constexpr const char* kProfile = "profile";

    // `args` as the route reads them ({id, tab, month}, HrRoutes::employeeArgument).
    explicit HrEmployeeController(const Json& args, QDate today = QDate::currentDate(), QObject* parent = nullptr);
    ~HrEmployeeController() override;

    // The month of a "YYYY-MM" text: a year that is no number is this year's, a month that is no
    // number January, a month outside 1..12 rolls into the next or previous years; any text that
    // is not two parts around one "-" (or no text) is this month.
    static QDate parseMonth(const Json& month, const QDate& today);

    qint64 id() const { return id_; }
    bool isNew() const { return id_ == 0; }
    Obs<QString> tab;
    // The first day of the month shown.
    Obs<QDate> month;
    // Raised with each answer or failure that changes what the page shows.
    Obs<int> revision{0};

    bool hasData() const { return data_.has_value(); }
    const HrEmployeeFile& file() const { return file_; }
    const std::optional<ApiException>& error() const { return error_; }

    // GET hr "employee" for the month shown; never throws.
    QCoro::Task<> load();
    void setMonth(QDate first);
    void setTab(const QString& key) { tab.set(key); }
    // The profile form saved: a new worker takes his id and opens on his statement.
    void profileSaved(qint64 savedId);

    // The writes: a success toast with the service's message and a reload, true; a failure's
    // error toast, false.
    QCoro::Task<bool> pay(Json body);
    QCoro::Task<bool> advance(QString amount, QString note);
    QCoro::Task<bool> undoPay(Json paymentId);
    QCoro::Task<bool> setDay(QString date, QString type, QString in, QString out, QString note);

protected:
    void onInit() override;

private:
    void changed_() { revision.set(revision.get() + 1); }
    QCoro::Task<bool> write_(QString action, Json values);

    qint64 id_ = 0;
    std::optional<Json> data_;
    QString dataMonth_;
    HrEmployeeFile file_;
    std::optional<ApiException> error_;
    int seq_ = 0;
};
