/*
 * Assembles the month view and connects the user's gestures to the controller. The controller
 * comes from the `Scoped` store, so the page holds a plain pointer and does not delete it. The add
 * button leads to `openForm`, a swipe or long press to `deleteRow`; both start a detached
 * coroutine and return at once, and the month is reloaded after a success. The list, the month
 * card and the form all draw on the same controller.
 */
#include "features/expenses/list/expenses_page.h"

#include "core/data/scoped.h"
#include "core/utils/detached.h"
#include "features/expenses/form/expense_form.h"
#include "features/expenses/list/expense_tile.h"
#include "features/expenses/list/expenses_controller.h"
#include "features/expenses/list/month_card.h"
#include "features/expenses/model/expense_categories.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/kit/lists/paged_list_model.h"
#include "ui/kit/lists/paged_list_view.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/theme/app_icons.h"

#include <QPointer>
#include <QVBoxLayout>

ExpensesPage::ExpensesPage(QWidget* parent)
    : QWidget(parent),
      controller_(Scoped::put<ExpensesController>([] { return std::make_unique<ExpensesController>(); }))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scaffold_ = new PageScaffold(TextKey("nav.expenses"), nullptr, this);
    scaffold_->setCanBack(false);
    outer->addWidget(scaffold_);

    add_ = new AppButton(TextKey("expenses.add"), [this] { openForm(); });
    add_->setObjectName(QStringLiteral("addExpense"));
    add_->setSmall(true);
    add_->setIcon(AppIcons::plusBold);
    scaffold_->setActions({add_});

    // The list takes the controller as its source and the empty view as an argument, so
    // `controller_` must be set and `buildEmpty_` run before it exists; the header is added
    // afterwards.
    list_ = new PagedListView(*controller_, new ExpenseTileDelegate, buildEmpty_(), kSkeletonHeight);
    list_->setObjectName(QStringLiteral("expensesList"));
    scaffold_->setBody(list_);
    list_->setHeader(buildHeader_());
    list_->setLongPressEnabled(true);
    list_->setSwipeDirections(RowSwipe::ToStart);
    connect(list_, &PagedListView::rowLongPressed, this, [this](const Json& row, int) { deleteRow(row); });
    connect(list_, &PagedListView::rowSwiped, this,
            [this](const Json& row, int, RowSwipe::Direction) { deleteRow(row); });
    // The rows' category names and dates are worded in the language shown.
    onLanguageChange(this, [this] { list_->model()->invalidatePrepared(); });
}

ExpensesPage::~ExpensesPage() = default;

QWidget* ExpensesPage::buildHeader_()
{
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, kCardGap);
    card_ = new MonthCard(*controller_);
    column->addWidget(card_);
    return header;
}

QWidget* ExpensesPage::buildEmpty_()
{
    empty_ = new QWidget;
    auto* column = new QVBoxLayout(empty_);
    // The header already ends with a margin of `kCardGap`, so only the rest is added here: 30 - 14
    // = 16, which puts the view 30 below the card.
    column->setContentsMargins(0, kEmptyGap - kCardGap, 0, 0);
    auto* view = new EmptyView(TextKey("expenses.empty"), AppIcons::receipt);
    view->setObjectName(QStringLiteral("expensesEmpty"));
    column->addWidget(view);
    return empty_;
}

void ExpensesPage::openForm()
{
    // The controller is passed as a parameter, not captured: a parameter is kept in the
    // coroutine's frame, while captures live in the lambda object, which is gone once this
    // statement ends and the form is still open.
    detached([](QPointer<ExpensesController> c) -> QCoro::Task<> {
        if (!c)
            co_return;
        // Categories and employees are read when the form opens, so it offers what the latest load
        // brought; inactive employees are left out here, not in the controller.
        const bool saved = co_await showExpenseForm(c->categories.get(), ExpenseEmployee::active(c->employees.get()));
        // The pointer is tested again because the controller may have been destroyed while the
        // form was open.
        if (saved && c)
            c->load();
    }(controller_));
}

void ExpensesPage::deleteRow(const Json& row)
{
    // The controller decides whether to ask at all: for a locked row it returns before calling
    // this callback, so no dialog opens. The callback captures nothing, so it stays valid if the
    // page goes away while the dialog is up.
    detached(controller_->remove(row, [](QString title) {
        ConfirmOptions options;
        options.text = UiText(title);
        options.danger = true;
        return confirmDialog(UiText(TextKey("expenses.delete_title")), options);
    }));
}
