// The HR board's answers as records, made once from each answer: today's board (the workers who
// check in, and those who do not) and a month's payroll. Integers are read as numbers truncated or
// texts parsed (anything else 0); money as numbers or decimal texts (anything else 0).
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>

#include <optional>

struct HrPerson {
    qint64 id = 0;
    QString name;

    static HrPerson from(const Json& map);
};

struct HrBoardRow {
    HrPerson employee;
    QString status;
    QString in;
    QString out;
    qint64 late = 0;
    QString inSrc;
    std::optional<qint64> inDist;
    QString next;

    static HrBoardRow from(const Json& row);

    // The check-in time, then " – " and the check-out time when there is one; empty before a
    // check-in.
    QString times() const;
    // The distance is told only of a check-in the worker made himself.
    std::optional<qint64> shownDistance() const;
};

struct HrBoard {
    // False only when the answer's `att_on` is the boolean false.
    bool attendanceOn = true;
    QList<HrBoardRow> rows;
    QList<HrPerson> withoutAttendance;

    static HrBoard from(const Json& answer);

    int countStatus(const QString& status) const;
    int countLate() const;
    bool isEmpty() const { return rows.isEmpty() && withoutAttendance.isEmpty(); }
};

struct HrPayrollRow {
    qint64 id = 0;
    QString name;
    double gross = 0;
    double commissions = 0;
    double advancesOpen = 0;
    double remaining = 0;
    QString status;

    static HrPayrollRow from(const Json& row);
};

struct HrPayroll {
    // As the answer gave it (the worker file opens on it); empty without one.
    QString month;
    // The answer's currency, else the store's.
    QString currency;
    double gross = 0;
    double paid = 0;
    double remaining = 0;
    QList<HrPayrollRow> rows;

    static HrPayroll from(const Json& answer, const QString& storeCurrency);
};
