// One customers_detail answer as the customer file shows it, read once when it arrives.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>

struct CustomerFile {
    // The record as it came ("c_id", "c_name", "c_phone", "c_address"), for the edit sheet.
    Json customer = Json::object();
    qint64 id = 0;
    QString name;
    QString phone;
    QString address;
    int repairsCount = 0;
    double billed = 0;
    double paid = 0;
    double remaining = 0;
    QString lastVisit;
    QList<Json> repairs;
    // What is still owed per currency.
    Json balances = Json::object();
    int purchases = 0;

    static CustomerFile from(const Json& answer);
    // {"client": {"c_id", "c_name", "c_phone"}}: the intake form starts with this customer chosen.
    Json intakeArgument() const;
};
