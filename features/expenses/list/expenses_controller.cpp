/*
 * Keeps one month of expenses and reloads it whenever the month or its rows change. `shift` sets
 * `month` and calls `load`; `query` then turns that month into a day range, and `onPayload` takes
 * the month's figures from the answer. `remove` asks, deletes and loads again, so totals and rows
 * come from the service rather than being adjusted here. The clock is injected and decides which
 * month counts as the present one.
 */
#include "features/expenses/list/expenses_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/expenses/model/expense_categories.h"
#include "features/expenses/model/expense_row.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <optional>

ExpensesController::ExpensesController(Clock clock, QObject* parent)
    : PagedController(parent), clock_(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); })
{
    const QDate today = clock_().date();
    month = QDate(today.year(), today.month(), 1);
    // The built-in categories stand in until an answer brings its own list, so the form has
    // something to offer before the first load.
    categories = ExpenseCategories::defaults();
}

ExpensesController::~ExpensesController() = default;

bool ExpensesController::isCurrent() const
{
    const QDate today = clock_().date();
    return month.get().year() == today.year() && month.get().month() == today.month();
}

DateRange ExpensesController::window() const
{
    const QDate first = month.get();
    // Stepping to the next month's first day and one day back gives the right length for every
    // month: 1 February 2024 becomes 1 March, then 29 February.
    return DateRange{first, first.addMonths(1).addDays(-1)};
}

Json ExpensesController::query() const
{
    Json q = Json::object();
    writeDayRange(q, window());
    return q;
}

void ExpensesController::shift(int delta)
{
    const QDate candidate = QDate(month.get().year(), month.get().month(), 1).addMonths(delta);
    // Compares the candidate's first moment with now. On 15 March, 1 March passes and 1 April is
    // refused, leaving the month unchanged and loading nothing.
    if (candidate.startOfDay() > clock_())
        return;
    month = candidate;
    load();
}

void ExpensesController::onPayload(const Json& answer, bool replaced)
{
    // Further pages only add rows; the figures describe the whole month and stay as the first page
    // set them.
    if (!replaced)
        return;
    ExpenseMonthFigures f = ExpenseMonthFigures::from(answer);
    monthTotal = f.monthTotal;
    notCostTotal = f.notCostTotal;
    categoryTotals = std::move(f.categoryTotals);
    // An answer without categories keeps the previous ones, so the form never loses its choices;
    // the totals and employees are replaced even by empty values.
    if (!f.categories.isEmpty())
        categories = std::move(f.categories);
    employees = std::move(f.employees);
}

CategoryAmounts ExpensesController::byCategory() const
{
    CategoryAmounts out;
    // The test is on the unfiltered totals: if the service sent only non-cost categories, the
    // result is empty and the rows are not summed instead.
    if (!categoryTotals.get().isEmpty()) {
        for (const CategoryAmount& c : categoryTotals.get()) {
            if (!ExpenseCategories::isNonCost(c.key))
                out.append(c);
        }
        return out;
    }
    // This sum covers only the pages loaded so far and can grow as more arrive. Categories keep
    // the order in which they first appear: rows of 10 "rent", 5 "other" and 20 "rent" give rent
    // 30, then other 5.
    for (const Json& json : items) {
        const ExpenseRow row = ExpenseRow::from(json);
        const auto it =
            std::find_if(out.begin(), out.end(), [&row](const CategoryAmount& c) { return c.key == row.category; });
        if (it == out.end())
            out.append(CategoryAmount{row.category, row.amount});
        else
            it->amount += row.amount;
    }
    return out;
}

// Both parameters are taken by value because the coroutine suspends: the caller's row and callback
// may be gone before the user answers.
QCoro::Task<bool> ExpensesController::remove(Json row, Confirm confirm)
{
    const ExpenseRow expense = ExpenseRow::from(row);
    if (expense.locked) {
        Notices::info(tx(QStringLiteral("expenses.locked")));
        co_return false;
    }
    QPointer<ExpensesController> self(this);
    const bool confirmed = co_await confirm(expense.title);
    // The controller may have gone while the question was open; then nothing is deleted, even
    // after a yes.
    if (!confirmed || !self)
        co_return false;
    Json body = Json::object();
    body["id"] = expense.idValue;
    // No co_await may stand in a handler: the failure's text is kept and told after the try.
    std::optional<QString> failure;
    try {
        co_await ApiClient::I().post(QStringLiteral("expenses_delete"), std::move(body));
    } catch (const std::exception& e) {
        failure = ApiException::messageOf(e);
    } catch (...) {
        failure = ApiException::errorText(ApiException::kGeneric);
    }
    if (failure) {
        Notices::error(*failure);
        co_return false;
    }
    Notices::success(tx(QStringLiteral("expenses.deleted")));
    // The deletion stands whether or not the controller survived the request, so only the reload
    // depends on it and the result is true in both cases.
    if (self)
        self->load();
    co_return true;
}
