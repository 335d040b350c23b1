/*
 * Holds the expense form's input as observable fields and turns it into one request when the user
 * saves. The category drives the rest: it decides whether a title is needed, whether an employee
 * can be chosen and which hint applies. `save` runs `check` first, publishes the result in
 * `errors`, and goes on to `body` and the request only when that map is empty. `saving` is raised
 * around the request and also blocks a second save meanwhile.
 */
#include "features/expenses/form/expense_form_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/state/notices.h"
#include "core/state/translation.h"

#include <QPointer>

#include <exception>
#include <optional>

ExpenseFormController::ExpenseFormController(QStringList categories, QList<ExpenseEmployee> employees, QObject* parent)
    : Controller(parent), categories_(std::move(categories)), employees_(std::move(employees))
{}

ExpenseFormController::~ExpenseFormController() = default;

bool ExpenseFormController::showsEmployees() const
{
    // Both parts are needed: with no employees to offer, the chooser stays away even for a
    // category that names one.
    return !employees_.isEmpty() && ExpenseCategories::namesEmployee(category.get());
}

QString ExpenseFormController::hintKey() const
{
    if (category.get() == QLatin1String("advance"))
        return QStringLiteral("expenses.hint_advance");
    if (category.get() == QLatin1String("owner_draw"))
        return QStringLiteral("expenses.hint_owner_draw");
    return {};
}

bool ExpenseFormController::titleRequired() const
{
    return category.get() == QLatin1String("other");
}

QMap<QString, QString> ExpenseFormController::check() const
{
    QMap<QString, QString> out;
    if (titleRequired() && title.get().trimmed().isEmpty())
        out.insert(QStringLiteral("title"), QStringLiteral("val.required"));
    // Written as a negated comparison so that NaN is refused along with zero and negative amounts;
    // `amount <= 0` would let NaN through.
    if (!(amount.get() > 0))
        out.insert(QStringLiteral("amount"), QStringLiteral("val.required"));
    if (category.get() == QLatin1String("advance") && !employeeId.get())
        out.insert(QStringLiteral("emp"), QStringLiteral("expenses.pick_employee"));
    return out;
}

Json ExpenseFormController::body() const
{
    Json b = Json::object();
    b["title"] = title.get().trimmed().toStdString();
    b["category"] = category.get().toStdString();
    b["amount"] = amount.get();
    b["notes"] = notes.get().trimmed().toStdString();
    b["pay_method"] = payMethod.get().toStdString();
    // The choice outlives a change of category, so the category is tested again here; otherwise an
    // employee picked for an advance would go out with, say, an "other" expense.
    if (employeeId.get() && ExpenseCategories::namesEmployee(category.get()))
        b["emp_id"] = *employeeId.get();
    return b;
}

QCoro::Task<bool> ExpenseFormController::save()
{
    if (saving.get())
        co_return false;
    errors = check();
    if (!errors.get().isEmpty()) {
        if (errors.get().contains(QStringLiteral("emp")) && !showsEmployees())
            Notices::error(tx(QStringLiteral("expenses.pick_employee")));
        co_return false;
    }
    // Raised only after the checks pass, so a refused attempt never leaves the form locked. No
    // suspension lies between the test of `saving` and this line.
    saving = true;
    // The form may be closed while the request runs, taking the controller with it. After the
    // await, members are reached only through this pointer, while the notices need no member and
    // are shown either way.
    QPointer<ExpenseFormController> self(this);
    // No co_await may stand in a handler: the failure's text is kept and told after the try.
    std::optional<QString> failure;
    try {
        co_await ApiClient::I().post(QStringLiteral("expenses_add"), body());
    } catch (const std::exception& e) {
        failure = ApiException::messageOf(e);
    } catch (...) {
        failure = ApiException::errorText(ApiException::kGeneric);
    }
    if (self)
        self->saving = false;
    if (failure) {
        Notices::error(*failure);
        co_return false;
    }
    Notices::success(tx(QStringLiteral("expenses.added")));
    co_return true;
}
