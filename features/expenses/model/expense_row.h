// One expense as the month view shows it (a row of expenses_list), read once when the row arrives
// so that painting never walks the record.
#pragma once

#include "core/utils/json.h"
#include "core/utils/json_read.h"

#include <QString>

#include <optional>

struct ExpenseRow {
    // "exp_id" as the service sent it: sent back as it came to delete the row.
    Json idValue;
    std::optional<JsonId> id;
    QString title;
    // "other" when the record has none.
    QString category;
    double amount = 0;
    QString currency;
    // The date as the service wrote it.
    Json created;
    QString notes;
    // The employee of an advance or a salary; empty for none.
    QString employeeName;
    // Part of a paid salary: it cannot be deleted here.
    bool locked = false;

    static ExpenseRow from(const Json& row);
};
