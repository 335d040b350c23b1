/*
 * Reads the board and payroll answers into plain records, so the code that shows them never
 * touches the JSON. Each `from` reads its own level and hands nested rows to the record below it.
 * Counts are worked out from the rows on each call, while the payroll's totals are taken as the
 * service sent them.
 */
#include "features/hr/model/hr_board_records.h"

#include "core/utils/json_read.h"

HrPerson HrPerson::from(const Json& map)
{
    return HrPerson{JsonRead::intv(map, "id"), JsonRead::str(map, "name")};
}

HrBoardRow HrBoardRow::from(const Json& row)
{
    HrBoardRow r;
    r.employee = HrPerson::from(JsonRead::mapv(row, "employee"));
    r.status = JsonRead::str(row, "status");
    r.in = JsonRead::str(row, "in");
    r.out = JsonRead::str(row, "out");
    r.late = JsonRead::intv(row, "late");
    r.inSrc = JsonRead::str(row, "in_src");
    // A missing or null distance stays unset, which keeps it apart from a real distance of 0. The
    // `contains` test must come before the index, because a const object may not be indexed by a
    // key it lacks.
    if (row.is_object() && row.contains("in_dist") && !row["in_dist"].is_null())
        r.inDist = JsonRead::intv(row, "in_dist");
    r.next = JsonRead::str(row, "next");
    return r;
}

QString HrBoardRow::times() const
{
    // The check-in decides alone: "09:05" and "17:30" give "09:05 – 17:30", "09:05" without a
    // check-out gives "09:05", and a check-out without a check-in gives nothing.
    if (in.isEmpty())
        return {};
    return out.isEmpty() ? in : in + QStringLiteral(" – ") + out;
}

std::optional<qint64> HrBoardRow::shownDistance() const
{
    // For any other source the distance is withheld even when the answer carried one.
    return inSrc == QLatin1String("self") ? inDist : std::nullopt;
}

HrBoard HrBoard::from(const Json& answer)
{
    HrBoard b;
    // A missing key, null, 0 or the text "false" all leave attendance on. The type is tested
    // before `get<bool>`, which throws on a value that is not a boolean.
    b.attendanceOn = !(answer.is_object() && answer.contains("att_on") && answer["att_on"].is_boolean()
                       && !answer["att_on"].get<bool>());
    for (const Json& row : JsonRead::listv(answer, "rows"))
        b.rows.append(HrBoardRow::from(row));
    for (const Json& person : JsonRead::listv(answer, "no_attendance"))
        b.withoutAttendance.append(HrPerson::from(person));
    return b;
}

int HrBoard::countStatus(const QString& status) const
{
    int n = 0;
    // The match is exact, case included, and workers listed under "no_attendance" are not counted.
    for (const HrBoardRow& r : rows)
        n += r.status == status ? 1 : 0;
    return n;
}

int HrBoard::countLate() const
{
    int n = 0;
    // Lateness is counted whatever the row's status, so one worker can be in this count and in a
    // status count too.
    for (const HrBoardRow& r : rows)
        n += r.late > 0 ? 1 : 0;
    return n;
}

HrPayrollRow HrPayrollRow::from(const Json& row)
{
    HrPayrollRow r;
    r.id = JsonRead::intv(row, "id");
    r.name = JsonRead::str(row, "name");
    r.gross = JsonRead::dbl(row, "gross");
    r.commissions = JsonRead::dbl(row, "commissions");
    r.advancesOpen = JsonRead::dbl(row, "advances_open");
    r.remaining = JsonRead::dbl(row, "remaining");
    r.status = JsonRead::str(row, "status");
    return r;
}

HrPayroll HrPayroll::from(const Json& answer, const QString& storeCurrency)
{
    HrPayroll p;
    p.month = JsonRead::str(answer, "month");
    const QString currency = JsonRead::str(answer, "currency");
    // Every amount of the payroll is shown under one currency, so the fallback is settled here
    // once.
    p.currency = currency.isEmpty() ? storeCurrency : currency;
    const Json totals = JsonRead::mapv(answer, "totals");
    // Not summed from the rows, so the totals can differ from what the rows add up to.
    p.gross = JsonRead::dbl(totals, "gross");
    p.paid = JsonRead::dbl(totals, "paid");
    p.remaining = JsonRead::dbl(totals, "remaining");
    for (const Json& row : JsonRead::listv(answer, "rows"))
        p.rows.append(HrPayrollRow::from(row));
    return p;
}
