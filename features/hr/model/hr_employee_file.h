// One worker's file for a month as the "employee" action answers it, read once: the worker record,
// his month's statement and its lists (payments, open advances, delivered repairs, sales). Amounts
// in the lists are read leniently (a number, else its text as a number, else 0); texts as they
// come; a payment's id is kept exactly as received, since the undo sends it back.
#pragma once

#include "core/utils/json.h"
#include "features/hr/model/hr_statement.h"

#include <QList>
#include <QString>

struct HrPayment {
    Json id;
    double cash = 0;
    double advances = 0;
    QString date;
    QString by;
    QString note;

    double total() const { return cash + advances; }
    // The date (always, even empty), the advances included when there are some, who paid, the
    // note; joined with " · ".
    QString detail(const QString& currency) const;
};

struct HrAdvance {
    QString date;
    QString note;
    double amount = 0;
};

struct HrRepairDone {
    QString track;
    QString device;
    QString date;
    double profit = 0;
    double commission = 0;
};

struct HrSaleDone {
    qint64 no = 0;
    QString date;
    double profit = 0;
    double commission = 0;
};

struct HrEmployeeFile {
    Json employee = Json::object();
    Json statementMap = Json::object();
    HrStatement statement;
    QString name;
    QString job;
    QString role;
    // The month of the statement as the service wrote it (YYYY-MM).
    QString month;
    QString status;
    double remaining = 0;
    double advancesOpen = 0;
    double suggestDeduct = 0;
    double suggestCash = 0;
    QList<HrPayment> payments;
    QList<HrAdvance> advances;
    qint64 repairsCount = 0;
    QList<HrRepairDone> repairs;
    qint64 salesCount = 0;
    QList<HrSaleDone> sales;

    static HrEmployeeFile from(const Json& answer, const QString& storeCurrency);

    const QString& currency() const { return statement.currency(); }
    // An amount in the statement's currency.
    QString money(double amount) const;
};
