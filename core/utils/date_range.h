// A period of whole calendar days, both ends included, and how the service is told one.
#pragma once

#include "core/utils/json.h"

#include <QDate>
#include <QString>

struct DateRange {
    QDate start;
    QDate end;
    bool operator==(const DateRange&) const = default;
};

// A day as the service reads one: the year unpadded, the month and the day in two digits
// (2025-03-07).
QString dayText(const QDate& day);
// The period's first and last day into `query` as "from" and "to".
void writeDayRange(Json& query, const DateRange& range);
