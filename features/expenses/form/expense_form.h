// The expense form, a bottom sheet: the category chips, the hint of the non-cost categories, the
// employee chips of an advance or a salary, the title, the amount, the payment method and the
// notes, and Save, which stays in view under the scrolling fields. Closes with true once saved.
#pragma once

#include "core/state/obs.h"
#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/expenses/form/expense_form_controller.h"
#include "features/expenses/model/expense_categories.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

class AppButton;
class AppTextField;
class ChoiceChip;
class FlowLayout;
class PayMethodPicker;
class QScrollArea;
class TextLine;

class ExpenseForm : public QWidget {
    Q_OBJECT
public:
    ExpenseForm(QStringList categories, QList<ExpenseEmployee> employees, QWidget* parent = nullptr);
    ~ExpenseForm() override;

    ExpenseFormController& controller() const { return *controller_.get(); }

    // The chip of a category or of an employee id; null for none.
    ChoiceChip* categoryChip(const QString& key) const { return categoryChips_.value(key); }
    ChoiceChip* employeeChip(qint64 id) const { return employeeChips_.value(id); }
    TextLine* hint() const { return hint_; }
    QWidget* employeeSection() const { return employees_; }
    TextLine* employeeLabel() const { return employeeLabel_; }
    TextLine* employeeError() const { return employeeError_; }
    AppTextField* titleField() const { return title_; }
    AppTextField* amountField() const { return amount_; }
    AppTextField* notesField() const { return notes_; }
    PayMethodPicker* methods() const { return methods_; }
    AppButton* saveButton() const { return save_; }
    QScrollArea* scrollArea() const { return scroll_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    QWidget* buildTitle_();
    QWidget* buildCategories_();
    QWidget* buildHint_();
    QWidget* buildEmployees_();
    QWidget* buildFields_();
    QWidget* buildSave_();
    void refreshChoice_();
    void refreshErrors_();
    void submit_();

    OwnedController<ExpenseFormController> controller_;
    // The amount as typed; the controller holds what it reads as.
    Obs<QString> amountText_;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QHash<QString, ChoiceChip*> categoryChips_;
    QHash<qint64, ChoiceChip*> employeeChips_;
    TextLine* hint_ = nullptr;
    QWidget* employees_ = nullptr;
    TextLine* employeeLabel_ = nullptr;
    TextLine* employeeError_ = nullptr;
    AppTextField* title_ = nullptr;
    AppTextField* amount_ = nullptr;
    AppTextField* notes_ = nullptr;
    PayMethodPicker* methods_ = nullptr;
    QWidget* saveBar_ = nullptr;
    AppButton* save_ = nullptr;
    std::vector<Subscription> subs_;
};

// Opens the form on `categories` and the active `employees`; true once an expense was saved.
QCoro::Task<bool> showExpenseForm(QStringList categories, QList<ExpenseEmployee> employees);
