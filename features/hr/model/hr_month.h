// The month every month-bound HR action carries: "YYYY-MM", the year as written and the month
// with two digits. A screen keeps its month as the first day of that month.
#pragma once

#include <QDate>
#include <QString>

QString hrMonth(const QDate& date);

class HrMonth {
public:
    HrMonth() = delete;

    // The first day of the month of `date`.
    static QDate first(const QDate& date);
    // The first day of the month before or after, across years.
    static QDate previous(const QDate& month);
    static QDate next(const QDate& month);
    // Whether `month` is the month of `today` (no later month is offered).
    static bool isCurrent(const QDate& month, const QDate& today = QDate::currentDate());
};
