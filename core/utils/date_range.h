// A period of whole calendar days, both ends included.
#pragma once

#include <QDate>

struct DateRange {
    QDate start;
    QDate end;
    bool operator==(const DateRange&) const = default;
};
