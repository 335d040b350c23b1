// What the worker profile form holds, without a widget: the fields as they start from the worker's
// record (a new worker's empty record: active, monthly pay, no commissions, tracked, 09:00 to
// 18:00, Monday to Saturday), which of them may be changed, and the body of its save. A worker
// with a login takes his name from it; commissions and the sales target need a login.
#pragma once

#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class HrProfileState {
public:
    explicit HrProfileState(const Json& employee);
    HrProfileState(const HrProfileState&) = delete;
    HrProfileState& operator=(const HrProfileState&) = delete;

    // A stored number as a field starts: 0 and what is no number give "", a whole number its
    // digits ("1500"), another its shortest decimal text ("12.5").
    static QString n(const Json& value);

    // The hire date's picker: 1 January 2000 to a year after today, starting on the field's date
    // (kept inside those bounds) or today.
    static QDate firstHireDate();
    static QDate lastHireDate(const QDate& today);
    static QDate hireStart(const QString& text, const QDate& today);
    static QString writtenDate(const QDate& date);

    const Json& record() const { return record_; }
    bool hasUser() const { return hasUser_; }

    Obs<QString> name, phone, job, nid, hired, notes;
    Obs<QString> payAmount, allowance, repVal, saleVal, target, targetPct;
    Obs<QString> from, to;
    QString payType = QStringLiteral("monthly");
    QString repType = QStringLiteral("none");
    QString saleType = QStringLiteral("none");
    QString status = QStringLiteral("active");
    bool attOn = false;
    bool attSelf = false;
    QSet<int> days{1, 2, 3, 4, 5, 6};
    bool busy = false;

    bool nameEditable() const { return !hasUser_; }
    bool payAmountEnabled() const { return payType != QLatin1String("none"); }
    bool commissionsEnabled() const { return hasUser_; }
    // The self check-in switch: shown on only with a login and tracking, changed only then.
    bool selfShownOn() const { return attSelf && hasUser_ && attOn; }
    bool selfEditable() const { return hasUser_ && attOn; }
    // Hourly pay needs recorded hours: the store's attendance and this worker's tracking.
    bool hourlyWarning(bool storeAttendance) const
    {
        return payType == QLatin1String("hourly") && (!storeAttendance || !attOn);
    }
    void toggleDay(int day);
    // The chosen days ascending, joined with ","; "" for none.
    QString workDays() const;

    // A worker without a login needs a name.
    bool nameMissing() const;
    // The "save_employee" values in their order.
    Json body() const;
    // Posts `body`: the success toast and the saved id (0 when the answer has none), or the error
    // toast and none.
    static QCoro::Task<std::optional<qint64>> save(Json body);

private:
    Json record_;
    bool hasUser_ = false;
};
