// One debts_list answer as the debts list shows it, read once when it arrives.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>

struct DebtRow {
    qint64 client = 0;
    QString name;
    int days = 0;
    // What the customer owes per currency, and as one text.
    Json balances = Json::object();
    QString owed;
    // The service's own reminder link; empty for none.
    QString whatsapp;

    static DebtRow from(const Json& row);
};

struct DebtsAnswer {
    QList<DebtRow> rows;
    Json totals = Json::object();
    QString totalOwed;
    int count = 0;
    int oldestDays = 0;
    // The service sent only part of the customers.
    bool partial = false;

    static DebtsAnswer from(const Json& answer);
};
