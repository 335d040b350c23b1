/*
 * Formats calendar days with fixed hyphens and zero padding, whatever the locale, and puts a
 * range's ends into a query.
 */
#include "core/utils/date_range.h"

QString dayText(const QDate& day)
{
    return QStringLiteral("%1-%2-%3")
        .arg(day.year())
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

void writeDayRange(Json& query, const DateRange& range)
{
    query["from"] = dayText(range.start).toStdString();
    query["to"] = dayText(range.end).toStdString();
}
