/*
 * Turns a worker file's figures into editable amount texts and those texts into the request body,
 * recomputing the cash whenever the deduction changes.
 */
#include "features/hr/employee/hr_pay_sheet_state.h"

#include "core/format/fmt.h"
#include "features/hr/model/hr_employee_file.h"

#include <algorithm>

HrPaySheetState::HrPaySheetState(const HrEmployeeFile& file)
    : remaining_(file.remaining),
      advancesOpen_(file.advancesOpen),
      month_(file.month),
      deduct_(plain(file.suggestDeduct)),
      cash_(plain(file.suggestCash))
{}

QString HrPaySheetState::plain(double amount)
{
    // The commas must go because read and body take a comma as the decimal point: 1,250 left
    // grouped would come back as 1.25.
    return Fmt::number(amount).remove(QLatin1Char(','));
}

double HrPaySheetState::read(const QString& text)
{
    bool ok = false;
    const double value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return ok ? value : 0;
}

void HrPaySheetState::setDeduct(const QString& text)
{
    deduct_ = text;
    // With 500 owed, "120,5" gives 379.50 and 600 gives 0.00; the inner max keeps the bounds
    // ordered when remaining_ is negative.
    const double cash = std::clamp(remaining_ - read(text), 0.0, std::max(0.0, remaining_));
    cash_ = QString::number(cash, 'f', 2);
}

Json HrPaySheetState::body(qint64 employeeId) const
{
    Json out{{"emp_id", employeeId},
             {"month", month_.toStdString()},
             {"cash", QString(cash_).replace(QLatin1Char(','), QLatin1Char('.')).toStdString()}};
    if (deducts())
        out["deduct"] = QString(deduct_).replace(QLatin1Char(','), QLatin1Char('.')).toStdString();
    else
        out["deduct"] = 0;
    out["method"] = method.toStdString();
    out["note"] = note.trimmed().toStdString();
    return out;
}
