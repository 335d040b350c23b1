// The state behind the expense form: what was typed and chosen, the messages of the last save
// attempt by field, and the save itself (expenses_add). Every opening of the form makes a new one,
// so the form always starts empty.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"
#include "features/expenses/model/expense_categories.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

class ExpenseFormController : public Controller {
    Q_OBJECT
public:
    // `categories` in the order the form shows them; `employees` the active ones.
    ExpenseFormController(QStringList categories, QList<ExpenseEmployee> employees, QObject* parent = nullptr);
    ~ExpenseFormController() override;

    const QStringList& categories() const { return categories_; }
    const QList<ExpenseEmployee>& employees() const { return employees_; }

    Obs<QString> title;
    // What the amount field reads as (0 for nothing or what is no number).
    Obs<double> amount{0};
    Obs<QString> notes;
    Obs<QString> category{QStringLiteral("other")};
    Obs<QString> payMethod{QStringLiteral("cash")};
    // Kept when another category is chosen, sent only for one that names an employee.
    Obs<std::optional<qint64>> employeeId;
    // The text keys of the last save attempt's messages under "title", "amount" and "emp"; they
    // stay until the next attempt.
    Obs<QMap<QString, QString>> errors;
    Obs<bool> saving{false};

    // The employee chooser shows: employees to offer, and a category that names one.
    bool showsEmployees() const;
    // The hint under the chips: "expenses.hint_advance", "expenses.hint_owner_draw" or none.
    QString hintKey() const;
    // Only "other" needs a title.
    bool titleRequired() const;

    // The messages the three checks give now, each independent of the others.
    QMap<QString, QString> check() const;
    // The request, in the order the service reads it.
    Json body() const;
    // Checks, and when all is well sends the expense and tells the user; true once it is saved.
    // An advance refused for want of an employee while no employee is offered is told as an
    // error, since the message has no chooser to stand under.
    QCoro::Task<bool> save();

private:
    QStringList categories_;
    QList<ExpenseEmployee> employees_;
};
