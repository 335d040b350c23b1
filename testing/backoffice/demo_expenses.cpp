// The shop's expenses by month: expenses_list (the paged list of one period, with the period's cost,
// its advances and drawings, the costs by category, the categories and the employees), expenses_add and
// expenses_delete, per branch. The seed's dates move by whole months so that its latest month is the
// present one; a seeded day still to come this month shows as today.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_paged_list.h"
#include "testing/backoffice/demo_repairs.h"
#include "testing/backoffice/demo_shop.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDefaultLimit = 50;
constexpr int kMaxLimit = 100;
// Used both to read stored times and to write new ones, so a change here would leave times already
// stored in the old form unreadable.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kPermission = QStringLiteral("expenses");

double numberOf(const Json& object, const char* key)
{
    return DemoRepairs::amountOf(object, key);
}

Json money(double value)
{
    return DemoRepairs::money(value);
}

// These categories go into "total_not_cost" instead of "total_cost"; "by_category" still lists
// them with the rest.
bool isNonCost(const QString& category)
{
    return category == QLatin1String("advance") || category == QLatin1String("owner_draw");
}

// The expenses as one request sees them: the branch's, dated as today's calendar has them.
class ExpenseBook {
public:
    // The present moment is read once, so that every row of a request is judged against the same
    // time. The shop's data is held by reference and must outlive the book.
    ExpenseBook(const DemoShop& shop, const DemoSession& session)
        : data_(shop.data()), session_(session), now_(QDateTime::currentDateTime())
    {
        const QDate asOf = QDate::fromString(DemoShop::textOf(data_, "expenses_dates_as_of").left(10), Qt::ISODate);
        // Whole months between the two calendars: from November to the next year's February it is
        // 1 * 12 + 2 - 11 = 3. Without a valid as-of date the shift stays 0 and dates show as
        // stored.
        if (asOf.isValid())
            shiftMonths_ = (now_.date().year() - asOf.year()) * 12 + now_.date().month() - asOf.month();
        currency_ = DemoShop::textOf(DemoShop::objectOf(data_, "store"), "currency");
    }

    // An unreadable stored time comes back invalid, which row() turns into an empty text. Adding
    // months keeps the day where the target month has it and otherwise takes that month's last
    // day. A time later than now gets today's date but keeps its own time of day.
    QDateTime created(const Json& stored) const
    {
        const QDateTime at = QDateTime::fromString(DemoShop::textOf(stored, "exp_created"), kDateTimeFormat);
        if (!at.isValid())
            return at;
        const QDateTime moved = at.addMonths(shiftMonths_);
        return moved > now_ ? QDateTime(now_.date(), moved.time()) : moved;
    }

    // The row's amount in the store's currency, as the month's figures count it.
    double inStoreCurrency(const Json& stored) const
    {
        const QString currency = DemoShop::textOf(stored, "exp_currency");
        const double amount = numberOf(stored, "exp_amount");
        if (currency.isEmpty() || currency == currency_)
            return amount;
        // An amount of 20 at a rate of 1.5 counts as 30. A rate that isn't above 0 falls back to
        // 1, so the amount is then counted unconverted rather than dropped.
        const double rate = numberOf(DemoShop::objectOf(data_, "currency_rates"), currency.toStdString().c_str());
        return amount * (rate > 0 ? rate : 1);
    }

    // Gives a copy, or null JSON when this branch has no such employee; add() tests for that null.
    Json employee(int id) const
    {
        for (const Json& e : DemoShop::listOf(data_, "employees")) {
            if (DemoShop::intOf(e, "id") == id && DemoShop::intOf(e, "s_code") == session_.sCode)
                return e;
        }
        return nullptr;
    }

    // Former employees are listed too, with "active" telling them apart, although add() accepts
    // only active ones.
    Json employees() const
    {
        Json out = Json::array();
        for (const Json& e : DemoShop::listOf(data_, "employees")) {
            if (DemoShop::intOf(e, "s_code") == session_.sCode)
                out.push_back({{"id", DemoShop::intOf(e, "id")},
                               {"name", DemoShop::textOf(e, "name").toStdString()},
                               {"active", e.value("active", false)}});
        }
        return out;
    }

    // The amount stays in the currency it was recorded in; only the totals in list() go through
    // inStoreCurrency().
    Json row(const Json& stored) const
    {
        const Json emp = employee(DemoShop::intOf(stored, "emp_id"));
        return {{"exp_id", DemoShop::intOf(stored, "exp_id")},
                {"exp_title", DemoShop::textOf(stored, "exp_title").toStdString()},
                {"exp_category", DemoShop::textOf(stored, "exp_category").toStdString()},
                {"exp_amount", money(numberOf(stored, "exp_amount"))},
                {"exp_currency", DemoShop::textOf(stored, "exp_currency").toStdString()},
                {"exp_created", created(stored).toString(kDateTimeFormat).toStdString()},
                {"exp_notes", DemoShop::textOf(stored, "exp_notes").toStdString()},
                {"pay_method", DemoShop::textOf(stored, "pay_method").toStdString()},
                {"emp_name", DemoShop::textOf(emp, "name").toStdString()},
                {"locked", stored.value("locked", false)}};
    }

    const QString& currency() const { return currency_; }

private:
    // A reference, not a copy: the book sees the shop's data as it is at the moment of each call.
    const Json& data_;
    DemoSession session_;
    QDateTime now_;
    int shiftMonths_ = 0;
    QString currency_;
};

HttpResponse list(const DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const ExpenseBook book(shop, s);
    const QString fromText = DemoShop::textOf(r.query, "from").trimmed();
    const QString toText = DemoShop::textOf(r.query, "to").trimmed();
    // Single-digit months and days are accepted as well. A bound left out leaves that side of the
    // period open, while one that is given but unreadable is an error.
    const QDate from = QDate::fromString(fromText, QStringLiteral("yyyy-M-d"));
    const QDate to = QDate::fromString(toText, QStringLiteral("yyyy-M-d"));
    if ((!fromText.isEmpty() && !from.isValid()) || (!toText.isEmpty() && !to.isValid()))
        return Envelope::fail(422, QStringLiteral("invalid_date"));

    // Pointers into the shop's stored expenses, which stay valid because nothing changes that
    // array while the answer is built.
    QList<const Json*> rows;
    double cost = 0;
    double notCost = 0;
    Json byCategory = Json::object();
    for (const Json& stored : DemoShop::listOf(shop.data(), "expenses")) {
        if (DemoShop::intOf(stored, "s_code") != s.sCode)
            continue;
        const QDate day = book.created(stored).date();
        // Both bounds are inclusive and are compared with the shifted day, the one the caller
        // sees, not with the stored one.
        if ((from.isValid() && day < from) || (to.isValid() && day > to))
            continue;
        rows.append(&stored);
        const QString category = DemoShop::textOf(stored, "exp_category");
        const double amount = book.inStoreCurrency(stored);
        (isNonCost(category) ? notCost : cost) += amount;
        const std::string key = category.toStdString();
        // Each category adds up in the store's currency: 10 and then 5 under one category leave
        // {"v": 15}.
        const double before = byCategory.contains(key) ? numberOf(byCategory[key], "v") : 0;
        byCategory[key] = {{"v", money(before + amount)}};
    }
    // Computed over every row of the period before the list is paged, so the figures are the same
    // whichever page is asked for.
    const Json extra = {{"total_cost", money(cost)},
                        {"total_not_cost", money(notCost)},
                        {"by_category", byCategory},
                        {"categories", DemoShop::listOf(shop.data(), "expense_categories")},
                        {"employees", book.employees()}};
    return DemoPagedList(kDefaultLimit, kMaxLimit)
        // Newest first; the later recorded of one moment first.
        .sortBy(QStringLiteral("newest"),
                [&book](const Json& a, const Json& b) {
                    const QDateTime x = book.created(a);
                    const QDateTime y = book.created(b);
                    if (x != y)
                        return x > y;
                    return DemoShop::intOf(a, "exp_id") > DemoShop::intOf(b, "exp_id");
                })
        .show([&book](const Json& stored) { return book.row(stored); })
        .answer(r.query, rows, extra);
}

// Every check comes before the first change, so a refused request leaves the stored expenses as
// they were.
HttpResponse add(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const ExpenseBook book(shop, s);
    const QString title = DemoShop::textOf(r.body, "title").trimmed();
    const QString category = DemoShop::textOf(r.body, "category").trimmed();
    const double amount = numberOf(r.body, "amount");
    const QString method = DemoShop::textOf(r.body, "pay_method");
    if (category.isEmpty())
        return Envelope::fail(422, QStringLiteral("invalid_category"));
    // The category "other" says nothing about the expense, so here the title is required;
    // elsewhere it may be empty.
    if (category == QLatin1String("other") && title.isEmpty())
        return Envelope::fail(422, QStringLiteral("title_required"));
    // The first test refuses zero, negative amounts and NaN; infinity would pass it and needs the
    // second.
    if (!(amount > 0) || !std::isfinite(amount))
        return Envelope::fail(422, QStringLiteral("invalid_amount"));
    if (method != QLatin1String("cash") && method != QLatin1String("card") && method != QLatin1String("transfer"))
        return Envelope::fail(422, QStringLiteral("invalid_pay_method"));
    // The order matters: the body must be an object before it is searched, and the key must exist
    // before it is read. A null "emp_id" counts as naming nobody.
    const bool namesEmployee = r.body.is_object() && r.body.contains("emp_id") && !r.body["emp_id"].is_null();
    const int empId = DemoShop::intOf(r.body, "emp_id");
    if (namesEmployee) {
        // An inactive employee gets the same answer as an unknown one. The check applies to any
        // category that names an employee, not just to advances.
        const Json emp = book.employee(empId);
        if (emp.is_null() || !emp.value("active", false))
            return Envelope::fail(404, QStringLiteral("employee_not_found"));
    } else if (category == QLatin1String("advance")) {
        return Envelope::fail(422, QStringLiteral("employee_required"));
    }

    // The highest id is sought over all branches, so the new one is unique in the whole list; with
    // no expenses yet it is 1.
    int top = 0;
    for (const Json& e : DemoShop::listOf(shop.data(), "expenses"))
        top = std::max(top, DemoShop::intOf(e, "exp_id"));
    Json& expenses = shop.data()["expenses"];
    if (!expenses.is_array())
        expenses = Json::array();
    // Stored dated as the seed's calendar, so that the month shift shows it today.
    const QDate asOf = QDate::fromString(DemoShop::textOf(shop.data(), "expenses_dates_as_of").left(10), Qt::ISODate);
    QDateTime at = QDateTime::currentDateTime();
    // The exact reverse of the shift in ExpenseBook: with a shift of 3, an expense added on 10
    // February is stored as 10 November, and created() adds the 3 months back.
    if (asOf.isValid())
        at = at.addMonths(-((at.date().year() - asOf.year()) * 12 + at.date().month() - asOf.month()));
    // Recorded in the store's currency, so inStoreCurrency() counts it without a rate, and
    // unlocked, so remove() can delete it.
    Json stored = {{"exp_id", top + 1},
                   {"s_code", s.sCode},
                   {"exp_title", title.toStdString()},
                   {"exp_category", category.toStdString()},
                   {"exp_amount", money(amount)},
                   {"exp_currency", book.currency().toStdString()},
                   {"exp_created", at.toString(kDateTimeFormat).toStdString()},
                   {"exp_notes", DemoShop::textOf(r.body, "notes").trimmed().toStdString()},
                   {"pay_method", method.toStdString()},
                   {"locked", false}};
    // The key is left out when nobody is named, rather than stored with a number that belongs to
    // no employee.
    if (namesEmployee)
        stored["emp_id"] = empId;
    expenses.push_back(stored);
    return Envelope::ok({{"exp_id", top + 1}});
}

HttpResponse remove(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const int id = DemoShop::intOf(r.body, "id");
    // Ids start at 1, so zero or a negative number is refused before the search.
    if (id <= 0)
        return Envelope::fail(422, QStringLiteral("invalid_id"));
    Json& expenses = shop.data()["expenses"];
    if (!expenses.is_array())
        return Envelope::fail(404, QStringLiteral("expense_not_found"));
    // An expense of another branch is passed over and ends in the same 404 as an unknown id. The
    // loop returns right after erasing, since the iterator is no longer valid then.
    for (auto it = expenses.begin(); it != expenses.end(); ++it) {
        if (DemoShop::intOf(*it, "exp_id") != id || DemoShop::intOf(*it, "s_code") != s.sCode)
            continue;
        // A paid salary's expense goes only with its payment, from the employee's page.
        if (it->value("locked", false))
            return Envelope::fail(422, QStringLiteral("expense_locked"));
        expenses.erase(it);
        return Envelope::ok();
    }
    return Envelope::fail(404, QStringLiteral("expense_not_found"));
}

} // namespace

// The three routes share one permission. Their handlers keep a reference to the shop, which
// therefore has to outlive them, and build a new ExpenseBook per request where they need dates.
void installExpenses(DemoShop& shop)
{
    shop.get(QStringLiteral("expenses_list"), kPermission,
             [&shop](const HttpRequest& r, const DemoSession& s) { return list(shop, r, s); });
    shop.post(QStringLiteral("expenses_add"), kPermission,
              [&shop](const HttpRequest& r, const DemoSession& s) { return add(shop, r, s); });
    shop.post(QStringLiteral("expenses_delete"), kPermission,
              [&shop](const HttpRequest& r, const DemoSession& s) { return remove(shop, r, s); });
}
