/*
 * Lays out the expense form and ties its widgets to a controller that holds the values. Taps and
 * typed text write to the controller, and subscriptions bring its changes back, so the chips, the
 * hint, the employee section and the error texts follow controller state and not the tap itself.
 * The constructor has to build every section before it subscribes and refreshes, because the
 * refresh methods use the widgets without null checks. Saving goes through the controller, and
 * success closes the sheet with true, which showExpenseForm passes to its caller.
 */
#include "features/expenses/form/expense_form.h"

#include "core/utils/detached.h"
#include "features/expenses/widgets/expense_look.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/fields/pay_method_picker.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kSide = 20;
constexpr int kSaveHeight = 52;
constexpr qreal kMaxHeight = 0.92;

} // namespace

ExpenseForm::ExpenseForm(QStringList categories, QList<ExpenseEmployee> employees, QWidget* parent)
    : QWidget(parent), controller_(std::move(categories), std::move(employees))
{
    setObjectName(QStringLiteral("expenseForm"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    // The body takes the width of the viewport, so the chips wrap onto further lines; with the
    // horizontal bar off there is no bar to reach anything wider.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    body_ = new QWidget;
    body_->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(kSide, 4, kSide, 12);
    column->setSpacing(14);
    column->addWidget(buildTitle_());
    column->addWidget(buildCategories_());
    column->addWidget(buildHint_());
    column->addWidget(buildEmployees_());
    column->addWidget(buildFields_());
    column->addStretch(1);
    scroll_->setWidget(body_);
    outer->addWidget(scroll_, 1);
    outer->addWidget(buildSave_());

    ExpenseFormController& c = controller();
    subs_.push_back(c.category.listen([this](const QString&) { refreshChoice_(); }));
    subs_.push_back(c.employeeId.listen([this](const std::optional<qint64>&) { refreshChoice_(); }));
    subs_.push_back(c.payMethod.listen([this](const QString& key) { methods_->setValue(key); }));
    subs_.push_back(c.errors.listen([this](const QMap<QString, QString>&) { refreshErrors_(); }));
    subs_.push_back(c.saving.listen([this](const bool& saving) { save_->setLoading(saving); }));
    // Draws the starting state at once, without waiting for a first change.
    refreshChoice_();
    refreshErrors_();
}

// Members are destroyed in reverse order of declaration: subs_ is declared last, so the
// subscriptions go before amountText_ and the controller they listen to.
ExpenseForm::~ExpenseForm() = default;

QWidget* ExpenseForm::buildTitle_()
{
    auto* title =
        new TextLine(TextKey("expenses.add"), AppTextStyles::font(TextRole::titleMedium, QFont::Bold), AppColors::ink);
    title->setAlignment(Qt::AlignHCenter);
    return title;
}

QWidget* ExpenseForm::buildCategories_()
{
    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("expenseCategories"));
    auto* flow = new FlowLayout(8, 8, chips);
    flow->setCentered(true);
    for (const QString& key : controller().categories()) {
        // The key serves both as translation suffix and as object name: a key "rent" would give
        // expenses.cat_rent and category_rent.
        auto* chip = new ChoiceChip(UiText(TextKey(QStringLiteral("expenses.cat_") + key)));
        chip->setObjectName(QStringLiteral("category_") + key);
        chip->setIcon(expenseIcon(key));
        chip->setColors(ChoiceChip::Colors::filled(expenseColor(key)));
        // The tap only writes the category; the subscription then calls refreshChoice_, which
        // moves the selection. The key is captured by value because the loop variable is a
        // reference.
        connect(chip, &ChoiceChip::tapped, this, [this, key] { controller().category = key; });
        flow->addWidget(chip);
        categoryChips_.insert(key, chip);
    }
    return chips;
}

QWidget* ExpenseForm::buildHint_()
{
    hint_ = new TextLine(QString(), AppTextStyles::font(TextRole::note), AppColors::muted);
    hint_->setObjectName(QStringLiteral("expenseHint"));
    hint_->setAlignment(Qt::AlignHCenter);
    hint_->setMaxLines(3);
    return hint_;
}

// Builds the section whatever the category is; refreshChoice_ decides whether it shows. The
// employee chips are therefore made once, from the list the form was opened with.
QWidget* ExpenseForm::buildEmployees_()
{
    employees_ = new QWidget;
    employees_->setObjectName(QStringLiteral("expenseEmployees"));
    auto* column = new QVBoxLayout(employees_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    employeeLabel_ = new TextLine(TextKey("expenses.employee"), AppTextStyles::font(TextRole::rowTitle, QFont::Bold),
                                  AppColors::ink);
    column->addWidget(employeeLabel_);
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(8, 8, chips);
    for (const ExpenseEmployee& e : controller().employees()) {
        // A name keeps its own direction.
        auto* chip = new ChoiceChip(UiText(e.name));
        chip->setObjectName(QStringLiteral("employee_") + QString::number(e.id));
        // Copies the id alone, so the handler does not depend on the loop's reference to the
        // employee.
        connect(chip, &ChoiceChip::tapped, this, [this, id = e.id] { controller().employeeId = id; });
        flow->addWidget(chip);
        employeeChips_.insert(e.id, chip);
    }
    column->addWidget(chips);
    employeeError_ = new TextLine(QString(), AppTextStyles::font(TextRole::note), AppColors::danger);
    employeeError_->setObjectName(QStringLiteral("employeeError"));
    column->addWidget(employeeError_);
    return employees_;
}

QWidget* ExpenseForm::buildFields_()
{
    ExpenseFormController& c = controller();
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    title_ = new AppTextField(c.title);
    title_->setObjectName(QStringLiteral("expenseTitle"));
    title_->setLabel(TextKey("expenses.title_field"));
    column->addWidget(title_);

    // This field edits amountText_ and not the controller's amount, so the text stays as typed
    // while the controller holds the parsed value. The title and the notes need no such step and
    // are bound to the controller directly.
    amount_ = new AppTextField(amountText_);
    amount_->setObjectName(QStringLiteral("expenseAmount"));
    amount_->setLabel(TextKey("expenses.amount"));
    amount_->setHint(QStringLiteral("0"));
    amount_->setKeyboardType(KeyboardType::decimal);
    amount_->setInputFormatters(moneyFormatters());
    amount_->setLtr(true);
    // Without a store currency the field gets no suffix at all, not an empty one.
    if (const QString currency = storeCurrency(); !currency.isEmpty())
        amount_->setSuffix(
            new TextLine(currency, AppTextStyles::font(TextRole::detail, QFont::DemiBold), AppColors::muted));
    // Parses again at each change of the text, so save() finds the current amount without reading
    // the field.
    subs_.push_back(amountText_.listen([this](const QString& text) { controller().amount = parseMoney(text); }));
    column->addWidget(amount_);

    // The picker starts from the controller's value. Later choices go to payMethod, whose
    // subscription sets them on the picker again, so a change made in the controller shows here
    // too.
    methods_ = new PayMethodPicker(c.payMethod.get());
    methods_->setObjectName(QStringLiteral("expensePayMethod"));
    connect(methods_, &PayMethodPicker::changed, this, [this](const QString& key) { controller().payMethod = key; });
    column->addWidget(methods_);

    notes_ = new AppTextField(c.notes);
    notes_->setObjectName(QStringLiteral("expenseNotes"));
    notes_->setLabel(TextKey("expenses.notes"));
    notes_->setOptional(true);
    column->addWidget(notes_);
    return fields;
}

QWidget* ExpenseForm::buildSave_()
{
    saveBar_ = new QWidget;
    auto* bar = new QVBoxLayout(saveBar_);
    bar->setContentsMargins(kSide, 8, kSide, kSide);
    save_ = new AppButton(TextKey("common.save"), [this] { submit_(); });
    save_->setObjectName(QStringLiteral("expenseSave"));
    save_->setExpand(true);
    save_->setFixedHeight(kSaveHeight);
    bar->addWidget(save_);
    return saveBar_;
}

// Redraws all that depends on the category or the chosen employee. It sets every chip, not just
// the tapped one, which is how the former choice loses its selection.
void ExpenseForm::refreshChoice_()
{
    const ExpenseFormController& c = controller();
    for (auto it = categoryChips_.cbegin(); it != categoryChips_.cend(); ++it)
        it.value()->setSelected(it.key() == c.category.get());
    // employeeId is optional, and an empty optional equals no id, so with nobody chosen every
    // employee chip is unselected.
    for (auto it = employeeChips_.cbegin(); it != employeeChips_.cend(); ++it)
        it.value()->setSelected(c.employeeId.get() == it.key());
    const QString hint = c.hintKey();
    hint_->setVisible(!hint.isEmpty());
    if (!hint.isEmpty())
        hint_->setText(TextKey(hint));
    employees_->setVisible(c.showsEmployees());
    title_->setOptional(!c.titleRequired());
}

void ExpenseForm::refreshErrors_()
{
    const QMap<QString, QString>& errors = controller().errors.get();
    // The map holds translation keys by field name. A field without an entry reads as an empty
    // string and becomes nullopt: if only "amount" has an entry, the title and the employee get
    // none, which replaces their earlier messages.
    const auto messageOf = [&errors](const char* field) -> std::optional<UiText> {
        const QString key = errors.value(QLatin1String(field));
        if (key.isEmpty())
            return std::nullopt;
        return UiText(TextKey(key));
    };
    title_->setErrorText(messageOf("title"));
    amount_->setErrorText(messageOf("amount"));
    // The employee choice is a group of chips and not a text field, so its error is shown by hand:
    // the label changes colour and a line under the chips carries the message.
    const std::optional<UiText> employee = messageOf("emp");
    employeeLabel_->setColor(employee ? AppColors::danger : AppColors::ink);
    employeeError_->setVisible(employee.has_value());
    employeeError_->setText(employee.value_or(UiText()));
}

void ExpenseForm::submit_()
{
    QPointer<ExpenseForm> self(this);
    // The lambda captures nothing and takes the pointer as a parameter, because a coroutine copies
    // its parameters into its frame. Captures would live in the temporary lambda, which is gone
    // once this statement ends, while the save may still be waiting.
    detached([](QPointer<ExpenseForm> self) -> QCoro::Task<> {
        if (!self)
            co_return;
        const bool saved = co_await self->controller().save();
        // The form may have been destroyed during the save, so the pointer is tested again before
        // use. A failed save leaves the sheet open with its entries.
        if (saved && self)
            AppOverlay::close(self.data(), true);
    }(self));
}

// Measures the body and the save bar through their layouts, because a QScrollArea's own size hint
// is capped and does not give the full height of its content. The outer layout has no margins or
// spacing to add. A section added outside these two has to be counted here as well.
int ExpenseForm::heightForWidth(int width) const
{
    return body_->layout()->totalHeightForWidth(width) + saveBar_->layout()->totalHeightForWidth(width);
}

QSize ExpenseForm::sizeHint() const
{
    // The height is worked out for the same width that is returned, so the two agree once the
    // chips have wrapped.
    return QSize(body_->sizeHint().width(), heightForWidth(body_->sizeHint().width()));
}

QCoro::Task<bool> showExpenseForm(QStringList categories, QList<ExpenseEmployee> employees)
{
    const std::optional<bool> saved = co_await showAppSheet<bool>(
        new ExpenseForm(std::move(categories), std::move(employees)), SheetOptions::fit(kMaxHeight));
    // A sheet that ends without a result yields an empty optional, which counts as not saved.
    co_return saved.value_or(false);
}
