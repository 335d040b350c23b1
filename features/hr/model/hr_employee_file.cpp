/*
 * Unpacks the answer for one worker's month into typed fields and lists. The worker record and the
 * statement are cut out first, and everything else is read from those two. The statement is kept
 * both as the raw map and as an `HrStatement`, which also settles the currency used by `money`.
 */
#include "features/hr/model/hr_employee_file.h"

#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"

QString HrPayment::detail(const QString& currency) const
{
    // The date opens the list unconditionally, while the other parts join only when they say
    // something: "2024-05-31" with no advances, no payer and the note "bonus" gives "2024-05-31 ·
    // bonus", and with an empty date " · bonus".
    QStringList parts{date};
    if (advances > 0)
        parts << tx(QStringLiteral("hr.incl_adv"), {{QStringLiteral("a"), Fmt::money(advances, currency)}});
    if (!by.isEmpty())
        parts << by;
    if (!note.isEmpty())
        parts << note;
    return parts.join(QStringLiteral(" · "));
}

HrEmployeeFile HrEmployeeFile::from(const Json& answer, const QString& storeCurrency)
{
    HrEmployeeFile f;
    f.employee = JsonRead::mapv(answer, "employee");
    f.statementMap = JsonRead::mapv(answer, "statement");
    // Built from the stored map, so both forms describe the same statement; the store's currency
    // is passed along for it.
    f.statement = HrStatement(f.statementMap, storeCurrency);
    f.name = JsonRead::str(f.employee, "name");
    f.job = JsonRead::str(f.employee, "job");
    f.role = JsonRead::str(f.employee, "role");
    // A reference into `f`, so `statementMap` must not be reassigned while the lists below are
    // read.
    const Json& s = f.statementMap;
    f.month = JsonRead::str(s, "month");
    f.status = JsonRead::str(s, "status");
    f.remaining = JsonRead::dbl(s, "remaining");
    f.advancesOpen = JsonRead::dbl(s, "advances_open");
    // The suggested deduction and cash sit one level down; without that map both amounts are 0.
    const Json suggest = JsonRead::mapv(s, "suggest");
    f.suggestDeduct = JsonRead::dbl(suggest, "deduct");
    f.suggestCash = JsonRead::dbl(suggest, "cash");
    for (const Json& p : JsonRead::listv(s, "payments")) {
        // The id is copied as JSON, not converted, so a number 7 and a text "7" stay different; a
        // payment without one gets null.
        f.payments << HrPayment{p.contains("id") ? p["id"] : Json(nullptr),
                                JsonRead::dbl(p, "cash"),
                                JsonRead::dbl(p, "advances"),
                                JsonRead::str(p, "date"),
                                JsonRead::str(p, "by"),
                                JsonRead::str(p, "note")};
    }
    for (const Json& a : JsonRead::listv(s, "advances"))
        f.advances << HrAdvance{JsonRead::str(a, "date"), JsonRead::str(a, "note"), JsonRead::dbl(a, "amount")};
    const Json repairs = JsonRead::mapv(s, "repairs");
    // The count is the service's own and not the length of the list: a count of 12 with 10 rows
    // stays 12. Code that needs the number of rows held must ask the list.
    f.repairsCount = JsonRead::intv(repairs, "count");
    for (const Json& r : JsonRead::listv(repairs, "rows")) {
        f.repairs << HrRepairDone{JsonRead::str(r, "track"), JsonRead::str(r, "device"), JsonRead::str(r, "date"),
                                  JsonRead::dbl(r, "profit"), JsonRead::dbl(r, "commission")};
    }
    const Json sales = JsonRead::mapv(s, "sales");
    // As with the repairs, the count is read apart from the rows and may differ from their number.
    f.salesCount = JsonRead::intv(sales, "count");
    for (const Json& r : JsonRead::listv(sales, "rows")) {
        f.sales << HrSaleDone{JsonRead::intv(r, "no"), JsonRead::str(r, "date"), JsonRead::dbl(r, "profit"),
                              JsonRead::dbl(r, "commission")};
    }
    return f;
}

QString HrEmployeeFile::money(double amount) const
{
    return Fmt::money(amount, currency());
}
