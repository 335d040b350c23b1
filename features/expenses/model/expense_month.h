// What the month view shows of one month besides its rows: the figures of a first page's answer,
// the bar of the costs by category, and the month's name.
#pragma once

#include "core/utils/json.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One category's amount, in the order the answer or the rows gave it.
struct CategoryAmount {
    QString key;
    double amount = 0;
    bool operator==(const CategoryAmount&) const = default;
};
using CategoryAmounts = QList<CategoryAmount>;

// One segment of the category bar: its share of the month's cost out of 1000.
struct BarSegment {
    static constexpr int kMaxWeight = 1000;

    QString key;
    double amount = 0;
    int weight = 0;
    bool operator==(const BarSegment&) const = default;

    // The bar of `amounts` within `total`, largest first (ties in their order): each weight the
    // nearest whole number to amount / total × 1000, halves away from zero, held in 1..1000.
    // None when `total` is not above 0.
    static QList<BarSegment> bar(const CategoryAmounts& amounts, double total);
};

// The month's figures in a first page of expenses_list.
struct ExpenseMonthFigures {
    // "total_cost", or "total_amount" when the answer has no "total_cost".
    double monthTotal = 0;
    double notCostTotal = 0;
    // "by_category", each value's "v" (0 when it reads as no number); empty without one.
    CategoryAmounts categoryTotals;
    // The texts of "categories"; empty when it has none (the list offered stays as it was).
    QStringList categories;
    QList<Json> employees;

    static ExpenseMonthFigures from(const Json& answer);
};

// The month's name and its year in the interface language ("March 2026", "mars 2026"), with
// ASCII digits.
QString monthTitle(const QDate& month);
