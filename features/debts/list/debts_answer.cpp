/*
 * Turns the raw JSON answer into plain structs, formatting the money texts once here so that the
 * widgets only display them.
 */
#include "features/debts/list/debts_answer.h"

#include "core/format/fmt.h"
#include "core/utils/json_read.h"

DebtRow DebtRow::from(const Json& row)
{
    DebtRow r;
    r.client = JsonRead::intv(row, "client");
    r.name = JsonRead::str(row, "name");
    r.days = int(JsonRead::intv(row, "days"));
    r.balances = JsonRead::mapv(row, "balances");
    // Formats the balances read just above, so it has to follow them.
    r.owed = Fmt::moneyMap(r.balances);
    r.whatsapp = JsonRead::str(row, "whatsapp");
    return r;
}

DebtsAnswer DebtsAnswer::from(const Json& answer)
{
    DebtsAnswer a;
    for (const Json& row : JsonRead::listv(answer, "data"))
        a.rows << DebtRow::from(row);
    a.totals = JsonRead::mapv(answer, "totals");
    a.totalOwed = Fmt::moneyMap(a.totals);
    a.count = int(JsonRead::intv(answer, "count"));
    a.oldestDays = int(JsonRead::intv(answer, "oldest_days"));
    // `more` is a number, not a flag: 3 means a partial list, 0 a whole one.
    a.partial = JsonRead::intv(answer, "more") > 0;
    return a;
}
