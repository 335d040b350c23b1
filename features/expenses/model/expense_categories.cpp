/*
 * Answers questions about category keys by exact, case-sensitive comparison, and picks the
 * employees on offer out of JSON records. The two tests overlap: "advance" is no cost and also
 * names an employee, while "owner_draw" and "salaries" pass one test each.
 */
#include "features/expenses/model/expense_categories.h"

#include "core/state/translation.h"
#include "core/utils/json_read.h"

const QStringList& ExpenseCategories::defaults()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const QStringList list{QStringLiteral("rent"),       QStringLiteral("bills"),
                                  QStringLiteral("salaries"),   QStringLiteral("supplies"),
                                  QStringLiteral("marketing"),  QStringLiteral("damaged_parts"),
                                  QStringLiteral("owner_draw"), QStringLiteral("other")};
    return list;
}

bool ExpenseCategories::isNonCost(const QString& key)
{
    return key == QLatin1String("advance") || key == QLatin1String("owner_draw");
}

bool ExpenseCategories::namesEmployee(const QString& key)
{
    return key == QLatin1String("advance") || key == QLatin1String("salaries");
}

QString ExpenseCategories::label(const QString& key)
{
    // The key is joined on as it stands: "rent" looks up "expenses.cat_rent".
    return tx(QStringLiteral("expenses.cat_") + key);
}

QList<ExpenseEmployee> ExpenseEmployee::active(const QList<Json>& employees)
{
    QList<ExpenseEmployee> out;
    for (const Json& e : employees) {
        if (JsonRead::boolv(e, "active"))
            out.append(ExpenseEmployee{JsonRead::intv(e, "id"), JsonRead::str(e, "name")});
    }
    return out;
}
