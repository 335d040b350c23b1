// The categories of expenses: the list the form offers until the service sends its own, the two
// that are no costs, the two that name an employee, and a category's label.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <QStringList>

class ExpenseCategories {
public:
    ExpenseCategories() = delete;

    // "rent", "bills", "salaries", "supplies", "marketing", "damaged_parts", "owner_draw", "other".
    static const QStringList& defaults();
    // "advance" and "owner_draw": shown apart from the month's costs.
    static bool isNonCost(const QString& key);
    // "advance" and "salaries": the form offers the employees.
    static bool namesEmployee(const QString& key);
    // "expenses.cat_" + the key, in the language of the moment (a key without a text of its own
    // shows what the lookup falls back to).
    static QString label(const QString& key);
};

// An employee the expense form offers.
struct ExpenseEmployee {
    qint64 id = 0;
    QString name;

    bool operator==(const ExpenseEmployee&) const = default;

    // The employees of `employees` whose "active" is true, in their order.
    static QList<ExpenseEmployee> active(const QList<Json>& employees);
};
