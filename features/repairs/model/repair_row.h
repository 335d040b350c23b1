// One repair as the lists show it (a row of repairs_list, a customer's or the dashboard's
// latest repairs), read once when the row arrives so that painting never walks the record.
#pragma once

#include "core/utils/json.h"
#include "core/utils/json_read.h"

#include <QString>

#include <optional>

struct RepairRow {
    // "r_id", told apart as every list's row ids are.
    std::optional<JsonId> id;
    QString track;
    // "pending" when the record has none.
    QString status;
    // The service's own wording of the status; none shows the translated status name.
    std::optional<QString> statusLabel;
    // The tile marks only the boolean true; the wide row also takes 1, "1" and "true".
    bool overdue = false;
    bool overdueLoose = false;
    QString clientName;
    QString clientPhone;
    QString deviceTitle;
    bool hasDeviceTitle = false;
    QString problem;
    double total = 0;
    double remaining = 0;
    QString currency;
    // The promised delivery time as the service wrote it.
    Json dueAt;

    static RepairRow from(const Json& row);
};
