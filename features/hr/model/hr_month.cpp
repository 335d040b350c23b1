/*
 * Makes month keys and steps between months, working from a month's first day.
 */
#include "features/hr/model/hr_month.h"

QString hrMonth(const QDate& date)
{
    // The month is padded to two digits, so May 2024 gives "2024-05" and keys of four-digit years
    // sort by date.
    return QString::number(date.year()) + QLatin1Char('-') + QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
}

QDate HrMonth::first(const QDate& date)
{
    return QDate(date.year(), date.month(), 1);
}

QDate HrMonth::previous(const QDate& month)
{
    // Going through the first day keeps the day out of the step: 31 March gives 1 February.
    return first(month).addMonths(-1);
}

QDate HrMonth::next(const QDate& month)
{
    return first(month).addMonths(1);
}

bool HrMonth::isCurrent(const QDate& month, const QDate& today)
{
    // The year counts too, so May 2023 is not current in May 2024.
    return month.year() == today.year() && month.month() == today.month();
}
