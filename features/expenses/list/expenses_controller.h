// The state behind the expenses month view, one for the signed-in account: the shown month and
// its rows (expenses_list, 50 a page), the month's cost, the advances and drawings beside it,
// the costs by category for the bar, and the categories and employees the expense form offers.
// The month lives with the controller: a later visit shows the month last shown.
#pragma once

#include "core/data/paged_controller.h"
#include "core/state/obs.h"
#include "core/utils/date_range.h"
#include "core/utils/json.h"
#include "features/expenses/model/expense_month.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include <qcoro/qcorotask.h>

class ExpensesController : public PagedController {
    Q_OBJECT
public:
    static constexpr int kLimit = 50;

    // Gives the local time; the system clock when empty.
    using Clock = std::function<QDateTime()>;
    // Asks the user whether to delete the expense titled as given.
    using Confirm = std::function<QCoro::Task<bool>(QString title)>;

    explicit ExpensesController(Clock clock = {}, QObject* parent = nullptr);
    ~ExpensesController() override;

    // The shown month, always its first day.
    Obs<QDate> month;
    Obs<double> monthTotal{0};
    // The month's advances and owner drawings, which are no costs.
    Obs<double> notCostTotal{0};
    // The service's costs by category, non-cost ones included; empty when it sent none.
    Obs<CategoryAmounts> categoryTotals;
    Obs<QStringList> categories;
    // The employees as the service listed them, inactive ones included.
    Obs<QList<Json>> employees;

    // The month of the present local date is shown.
    bool isCurrent() const;
    // The shown month from its first day to its last.
    DateRange window() const;
    // Shows the month `delta` months away and loads it; a month after the present one is
    // refused, going back has no limit.
    void shift(int delta);
    // What the bar shows: the service's totals without the non-cost categories; without them,
    // the loaded rows summed by category, every category included.
    CategoryAmounts byCategory() const;
    // The bar of `byCategory` within the month's cost.
    QList<BarSegment> bar() const { return BarSegment::bar(byCategory(), monthTotal.get()); }

    // Deletes a row after `confirm` said yes, tells the user, and loads the month again; a locked
    // row is refused with a note. True when the row was deleted.
    QCoro::Task<bool> remove(Json row, Confirm confirm);

protected:
    QString endpoint() const override { return QStringLiteral("expenses_list"); }
    QString idKey() const override { return QStringLiteral("exp_id"); }
    int limit() const override { return kLimit; }
    // The month's first and last day.
    Json query() const override;
    // The month's figures, from a first page only.
    void onPayload(const Json& answer, bool replaced) override;

private:
    Clock clock_;
};
