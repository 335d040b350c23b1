/*
 * Turns the service's month JSON into typed values and card lines. HrStatement holds the statement
 * object and reads gross, remaining, open advances, totals and days from it on demand; only the
 * currency is settled in the constructor. The attendance part supplies the totals and the raw
 * days, which HrDay::listed parses, filters and reverses. lines() combines the statement with the
 * employee's pay terms and yields rows in display order: earnings, gross, deductions, balance.
 */
#include "features/hr/model/hr_statement.h"

#include "core/utils/json_read.h"

#include <algorithm>

HrMonthTotals HrMonthTotals::from(const Json& totals)
{
    return HrMonthTotals{JsonRead::intv(totals, "worked"), JsonRead::dbl(totals, "hours"),
                         JsonRead::intv(totals, "absent"), JsonRead::intv(totals, "late_min")};
}

HrDay HrDay::from(const Json& day)
{
    HrDay d;
    d.date = JsonRead::str(day, "date");
    d.dow = JsonRead::intv(day, "dow");
    d.status = JsonRead::str(day, "status");
    d.in = JsonRead::str(day, "in");
    // A missing or null `out` leaves the optional empty, which detail() shows as "…"; assigning it
    // unconditionally would lose that difference.
    if (day.is_object() && day.contains("out") && !day["out"].is_null())
        d.out = JsonRead::str(day, "out");
    d.note = JsonRead::str(day, "note");
    d.late = JsonRead::intv(day, "late");
    d.edited = JsonRead::boolv(day, "edited");
    d.raw = day;
    return d;
}

QString HrDay::detail() const
{
    if (in.isEmpty())
        return note;
    return in + QStringLiteral(" – ") + out.value_or(QStringLiteral("…"));
}

// Walking backwards gives newest first only if the list arrives oldest first, so the input order
// matters. Of present, rest and future days the worker gets just the present ones, the manager all
// three.
QList<HrDay> HrDay::listed(const QList<Json>& days, bool managerView)
{
    QList<HrDay> out;
    for (auto it = days.crbegin(); it != days.crend(); ++it) {
        HrDay day = HrDay::from(*it);
        const bool hidden = day.status == QLatin1String("future") || day.status == QLatin1String("rest")
                            || day.status == QLatin1String("not_employed");
        if (managerView || !hidden)
            out.append(std::move(day));
    }
    return out;
}

// Anything but an object is replaced by an empty one, so the getters have an object to read from.
// The store's currency steps in only when the statement names none.
HrStatement::HrStatement(const Json& statement, const QString& storeCurrency)
    : statement_(statement.is_object() ? statement : Json::object())
{
    currency_ = JsonRead::str(statement_, "currency");
    if (currency_.isEmpty())
        currency_ = storeCurrency;
}

double HrStatement::gross() const
{
    return JsonRead::dbl(statement_, "gross");
}

double HrStatement::remaining() const
{
    return JsonRead::dbl(statement_, "remaining");
}

double HrStatement::advancesOpen() const
{
    return JsonRead::dbl(statement_, "advances_open");
}

HrMonthTotals HrStatement::totals() const
{
    return HrMonthTotals::from(JsonRead::mapv(JsonRead::mapv(statement_, "attendance"), "totals"));
}

QList<Json> HrStatement::days() const
{
    return JsonRead::listv(JsonRead::mapv(statement_, "attendance"), "days");
}

namespace {

HrLine amountLine(UiText label, double amount, bool minus = false)
{
    HrLine line;
    line.label = std::move(label);
    line.amount = amount;
    line.minus = minus;
    return line;
}

} // namespace

// `own` changes the wording and the closing line, and adds open advances as a deduction. With 500
// remaining and 120 in open advances the worker sees 120 deducted and 380 expected, the manager
// 500 remaining.
QList<HrLine> HrStatement::lines(const Json& employee, bool own) const
{
    using Tone = HrLine::Tone;
    const Json parts = JsonRead::mapv(statement_, "lines");
    const Json paid = JsonRead::mapv(statement_, "paid");
    QList<HrLine> out;

    const QString payType = JsonRead::str(employee, "pay_type", QStringLiteral("monthly"));
    // The pay type is part of the translation key, "hr.line_base_monthly" by default, so each pay
    // type needs its own key. The base line is added even at zero, unlike the allowance.
    HrLine base = amountLine(TextKey(QStringLiteral("hr.line_base_") + payType), JsonRead::dbl(parts, "base"));
    base.note = UiText(JsonRead::str(parts, "base_note"));
    out << base;
    if (const double allowance = JsonRead::dbl(parts, "allowance"); allowance > 0)
        out << amountLine(TextKey("hr.line_allowance"), allowance);
    // A commission kind that is not named "none" is shown, also while the terms leave it out.
    const struct {
        const char* type;
        const char* label;
        const char* note;
        const char* count;
        const char* amount;
    } commissions[] = {{"rep_comm_type", "hr.line_repair_comm", "hr.n_repairs", "repairs", "repair_commission"},
                       {"sale_comm_type", "hr.line_sale_comm", "hr.n_sales", "sales", "sale_commission"}};
    for (const auto& c : commissions) {
        if (JsonRead::str(employee, c.type) == QLatin1String("none"))
            continue;
        HrLine line = amountLine(TextKey(c.label), JsonRead::dbl(parts, c.amount));
        // The count comes from the statement's `repairs` or `sales` map but the amount from
        // `lines`, so a zero commission still shows its count.
        const QString n = QString::number(JsonRead::intv(JsonRead::mapv(statement_, c.count), "count"));
        line.note = TextKey(c.note, {{QStringLiteral("n"), n}});
        line.tone = Tone::success;
        out << line;
    }
    if (const double target = JsonRead::dbl(parts, "target_bonus"); target > 0) {
        HrLine line = amountLine(TextKey("hr.line_target"), target);
        line.tone = Tone::success;
        out << line;
    }

    HrLine gross = amountLine(TextKey("hr.line_gross"), this->gross());
    gross.bold = true;
    gross.dividerBefore = true;
    out << gross;
    if (const double cash = JsonRead::dbl(paid, "cash"); cash > 0)
        out << amountLine(TextKey(own ? "hr.line_received" : "hr.line_paid_cash"), cash, true);
    if (const double advances = JsonRead::dbl(paid, "advances"); advances > 0)
        out << amountLine(TextKey("hr.line_paid_adv"), advances, true);
    if (own && advancesOpen() > 0)
        out << amountLine(TextKey("hr.advances_open"), advancesOpen(), true);

    HrLine balance;
    balance.dividerBefore = true;
    balance.bold = true;
    if (own) {
        balance.label = TextKey("hr.line_expected");
        // Clamped at zero: 100 remaining with 150 in open advances gives 0, not −50.
        balance.amount = std::max(0.0, remaining() - advancesOpen());
    } else {
        balance.label = TextKey("hr.line_remaining");
        balance.amount = remaining();
        balance.tone = remaining() > 0 ? Tone::danger : Tone::success;
    }
    out << balance;
    return out;
}
