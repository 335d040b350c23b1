/*
 * Converts a worker record into the values the form edits and back into the body of a save. The
 * constructor fills texts, choices and work days, using n for the figures; body later reads them
 * all again, so edits made in between are what gets sent. The record itself is kept for its id.
 * The hire date helpers share one date format and one pair of bounds, and the static save posts a
 * finished body without needing an instance.
 */
#include "features/hr/employee/hr_profile_state.h"

#include "core/state/notices.h"
#include "core/utils/json_read.h"
#include "features/hr/model/hr_api.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

QString commaAsPoint(const QString& text)
{
    return QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace

// Gives a figure as field text: 1500.0 becomes "1500", "12.50" becomes "12.5", and zero or
// unreadable text becomes empty, so the field starts blank.
QString HrProfileState::n(const Json& value)
{
    double number = 0;
    if (value.is_number()) {
        number = value.get<double>();
    } else {
        bool ok = false;
        number = JsonRead::text(value).trimmed().toDouble(&ok);
        if (!ok)
            number = 0;
    }
    // Infinity and NaN have to be turned away before the conversion to qint64 below, which is
    // undefined for them.
    if (number == 0 || !std::isfinite(number))
        return {};
    if (number == std::trunc(number))
        return QString::number(qint64(number));
    // Fifteen significant digits hide binary rounding noise: a sum stored as 0.30000000000000004
    // is shown as 0.3.
    return QString::number(number, 'g', 15);
}

// Anything but an object is treated as an empty record, which stands for a new worker.
HrProfileState::HrProfileState(const Json& employee) : record_(employee.is_object() ? employee : Json::object())
{
    const Json& r = record_;
    hasUser_ = r.contains("user_id") && !r["user_id"].is_null();
    name.set(JsonRead::str(r, "name"));
    phone.set(JsonRead::str(r, "phone"));
    job.set(JsonRead::str(r, "job"));
    nid.set(JsonRead::str(r, "national_id"));
    hired.set(JsonRead::str(r, "hired"));
    notes.set(JsonRead::str(r, "notes"));
    // An absent key is passed on as null, which n turns into an empty text.
    const auto number = [&r](const char* key) { return n(r.contains(key) ? r[key] : Json(nullptr)); };
    payAmount.set(number("pay_amount"));
    allowance.set(number("allowance"));
    repVal.set(number("rep_comm_value"));
    saleVal.set(number("sale_comm_value"));
    target.set(number("target_amount"));
    targetPct.set(number("target_pct"));
    from.set(JsonRead::str(r, "att_from", QStringLiteral("09:00")));
    to.set(JsonRead::str(r, "att_to", QStringLiteral("18:00")));
    // The current value is passed as the fallback, so a record without the key keeps the member's
    // initial choice; the next three lines do the same.
    payType = JsonRead::str(r, "pay_type", payType);
    repType = JsonRead::str(r, "rep_comm_type", repType);
    saleType = JsonRead::str(r, "sale_comm_type", saleType);
    status = JsonRead::str(r, "status", status);
    // A new worker starts with attendance on; an existing one takes the record's flag.
    attOn = r.empty() ? true : JsonRead::boolv(r, "att_enabled");
    attSelf = JsonRead::boolv(r, "att_self");
    // An array replaces the initial days completely, so an empty one leaves no work days. Without
    // an array the initial set stays, and entries that are not numbers are skipped.
    if (r.contains("work_days") && r["work_days"].is_array()) {
        days.clear();
        for (const Json& d : r["work_days"]) {
            if (d.is_number())
                days.insert(int(d.get<double>()));
        }
    }
}

QDate HrProfileState::firstHireDate()
{
    return QDate(2000, 1, 1);
}

QDate HrProfileState::lastHireDate(const QDate& today)
{
    return today.addDays(365);
}

// "1999-05-01" gives 1 January 2000, while an empty or unreadable text gives today. Validity is
// tested before clamping, because an invalid date would otherwise sort below the lower bound and
// open the calendar there.
QDate HrProfileState::hireStart(const QString& text, const QDate& today)
{
    const QDate typed = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    return std::clamp(typed.isValid() ? typed : today, firstHireDate(), lastHireDate(today));
}

QString HrProfileState::writtenDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

void HrProfileState::toggleDay(int day)
{
    if (days.contains(day))
        days.remove(day);
    else
        days.insert(day);
}

QString HrProfileState::workDays() const
{
    // The set has no fixed order, so it is sorted to give the same days the same text: 5, 1 and 3
    // become "1,3,5", and no days give an empty text.
    QList<int> sorted(days.begin(), days.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList parts;
    for (const int d : sorted)
        parts << QString::number(d);
    return parts.join(QLatin1Char(','));
}

// A worker with a user passes even when the name is blank.
bool HrProfileState::nameMissing() const
{
    return !hasUser_ && name.get().trimmed().isEmpty();
}

Json HrProfileState::body() const
{
    Json b = Json::object();
    // The id is sent just when the record had one; a new worker's body goes without it.
    if (record_.contains("id"))
        b["id"] = record_["id"];
    b["emp_name"] = name.get().trimmed().toStdString();
    b["emp_phone"] = phone.get().trimmed().toStdString();
    b["emp_job"] = job.get().trimmed().toStdString();
    b["emp_national_id"] = nid.get().trimmed().toStdString();
    b["emp_hired"] = hired.get().trimmed().toStdString();
    b["emp_status"] = status.toStdString();
    b["pay_type"] = payType.toStdString();
    // Amounts travel as the typed text with commas turned into points, "12,5" as "12.5", and are
    // not checked as numbers here.
    b["pay_amount"] = commaAsPoint(payAmount.get()).toStdString();
    b["allowance"] = commaAsPoint(allowance.get()).toStdString();
    b["rep_comm_type"] = repType.toStdString();
    b["rep_comm_value"] = commaAsPoint(repVal.get()).toStdString();
    b["sale_comm_type"] = saleType.toStdString();
    b["sale_comm_value"] = commaAsPoint(saleVal.get()).toStdString();
    b["target_amount"] = commaAsPoint(target.get()).toStdString();
    b["target_pct"] = commaAsPoint(targetPct.get()).toStdString();
    b["att_enabled"] = attOn;
    // This is the stored choice, not the displayed selfShownOn().
    b["att_self"] = attSelf;
    b["att_from"] = from.get().trimmed().toStdString();
    b["att_to"] = to.get().trimmed().toStdString();
    b["work_days"] = workDays().toStdString();
    b["emp_notes"] = notes.get().trimmed().toStdString();
    return b;
}

// Returns the id from the service's answer, which gives the caller an id for a new worker too. Any
// exception, from the request or from reading the answer, is reported as a toast and becomes an
// empty result, so awaiting callers need no try block of their own.
QCoro::Task<std::optional<qint64>> HrProfileState::save(Json body)
{
    try {
        auto request = HrApi::post(QStringLiteral("save_employee"), std::move(body));
        const Json answer = co_await request;
        Notices::success(JsonRead::str(answer, "message"));
        co_return JsonRead::intv(answer, "id");
    } catch (...) {
        HrApi::toastError(std::current_exception());
    }
    co_return std::nullopt;
}
