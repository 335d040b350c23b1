#include "features/expenses/model/expense_month.h"

#include "core/format/fmt.h"
#include "core/utils/json_read.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

QList<BarSegment> BarSegment::bar(const CategoryAmounts& amounts, double total)
{
    QList<BarSegment> out;
    if (!(total > 0))
        return out;
    for (const CategoryAmount& c : amounts) {
        // std::round takes halves away from zero; what reads as no share at all is a sliver.
        const double share = std::round(c.amount / total * kMaxWeight);
        const int weight = std::isnan(share) ? 1 : int(std::clamp(share, 1.0, double(kMaxWeight)));
        out.append(BarSegment{c.key, c.amount, weight});
    }
    // An amount that reads as no number at all sorts last, so the order stays an order.
    const auto size = [](double amount) { return std::isnan(amount) ? -HUGE_VAL : amount; };
    std::stable_sort(out.begin(), out.end(),
                     [&size](const BarSegment& a, const BarSegment& b) { return size(a.amount) > size(b.amount); });
    return out;
}

ExpenseMonthFigures ExpenseMonthFigures::from(const Json& answer)
{
    ExpenseMonthFigures f;
    if (!answer.is_object())
        return f;
    f.monthTotal = JsonRead::dbl(answer, answer.contains("total_cost") ? "total_cost" : "total_amount");
    f.notCostTotal = JsonRead::dbl(answer, "total_not_cost");
    if (answer.contains("by_category") && answer["by_category"].is_object()) {
        for (const auto& [key, value] : answer["by_category"].items())
            f.categoryTotals.append(CategoryAmount{QString::fromStdString(key), JsonRead::dbl(value, "v")});
    }
    if (answer.contains("categories") && answer["categories"].is_array()) {
        for (const Json& item : answer["categories"]) {
            const QString key = JsonRead::text(item);
            if (!key.isEmpty())
                f.categories.append(key);
        }
    }
    f.employees = JsonRead::listv(answer, "employees");
    return f;
}

QString monthTitle(const QDate& month)
{
    // Every language of the interface writes "yMMMM" as the month's name before the year.
    return Fmt::latin(QLocale(Fmt::loc()).toString(month, QStringLiteral("MMMM yyyy")));
}
