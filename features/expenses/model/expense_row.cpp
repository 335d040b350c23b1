/*
 * Copies one JSON record into plain fields, leaving most of the reading to the JsonRead helpers.
 */
#include "features/expenses/model/expense_row.h"

ExpenseRow ExpenseRow::from(const Json& row)
{
    ExpenseRow r;
    // Indexing a const Json needs an object that has the key, so both are tested first; otherwise
    // idValue stays null.
    if (row.is_object() && row.contains("exp_id"))
        r.idValue = row["exp_id"];
    r.id = JsonRead::idv(row, "exp_id");
    r.title = JsonRead::str(row, "exp_title");
    r.category = JsonRead::str(row, "exp_category");
    // Filled in here so that the label and look lookups get a key they know.
    if (r.category.isEmpty())
        r.category = QStringLiteral("other");
    r.amount = JsonRead::dbl(row, "exp_amount");
    r.currency = JsonRead::str(row, "exp_currency");
    if (row.is_object() && row.contains("exp_created"))
        r.created = row["exp_created"];
    r.notes = JsonRead::str(row, "exp_notes");
    r.employeeName = JsonRead::str(row, "emp_name");
    r.locked = JsonRead::boolv(row, "locked");
    return r;
}
