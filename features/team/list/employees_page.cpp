/*
 * Shows the staff accounts through a stack of three views: skeleton, error and content. The
 * controller's accounts and error drive it: a change of either runs show_(), which picks the view,
 * and a new list first runs showCards_(), which rebuilds the cards. Actions on the cards go back
 * to the controller as detached coroutines, and their reloads arrive through the same listeners.
 * buildBody_() has to run before the listeners are set, since they use the widgets it makes.
 */
#include "features/team/list/employees_page.h"

#include "core/platform/launch.h"
#include "core/utils/detached.h"
#include "features/hr/hr.h"
#include "features/team/form/user_form.h"
#include "features/team/list/account_card.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/theme/app_icons.h"

#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Turns the controller's question into a dialog, which keeps widgets out of the controller.
QCoro::Task<bool> ask(EmployeesController::Question question)
{
    ConfirmOptions options;
    options.text = UiText(question.text);
    options.ok = question.confirm;
    options.danger = question.danger;
    return confirmDialog(question.title, options);
}

} // namespace

EmployeesPage::EmployeesPage(QWidget* parent) : PageScaffold(TextKey("nav.employees"), nullptr, parent)
{
    setObjectName(QStringLiteral("employeesPage"));
    setScroll(true);
    setMaxWidth(kMaxWidth);
    // The handler holds a guarded pointer, so a refresh that starts after the page is gone does
    // nothing.
    setOnRefresh([self = QPointer<EmployeesPage>(this)]() -> QCoro::Task<void> {
        if (self)
            co_await self->controller()->load();
    });
    add_ = new AppButton(TextKey("team.add"), [this] { openForm(); });
    add_->setObjectName(QStringLiteral("addEmployee"));
    add_->setSmall(true);
    add_->setIcon(AppIcons::userPlus);
    setActions({add_});
    setBody(buildBody_());

    controller_->setAsk(&ask);
    // The cards are rebuilt before the view is chosen, so the content never comes up with the old
    // ones.
    subs_.push_back(controller_->accounts.listen([this](const auto&) {
        showCards_();
        show_();
    }));
    // A failure matters only while nothing was ever shown; the cards stay as they are.
    subs_.push_back(controller_->error.listen([this](const std::exception_ptr&) { show_(); }));
    // Picks the view for the state at hand, without waiting for a change to be reported.
    show_();
}

EmployeesPage::~EmployeesPage()
{
    // The listeners capture this, so they are cancelled while the widgets and the controller still
    // exist.
    for (Subscription& s : subs_)
        s.cancel();
}

QWidget* EmployeesPage::buildBody_()
{
    auto* body = new QWidget;
    stack_ = new QStackedLayout(body);
    stack_->setContentsMargins(0, 0, 0, 0);

    skeleton_ = new SkeletonList(kSkeletonCount, kSkeletonHeight);
    skeleton_->setObjectName(QStringLiteral("employeesSkeleton"));
    stack_->addWidget(skeleton_);

    errorHost_ = new QWidget;
    errorLayout_ = new QVBoxLayout(errorHost_);
    errorLayout_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(errorHost_);

    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    sectionBar_ = hrSectionBar(QStringLiteral("team"));
    column->addWidget(sectionBar_);
    cardsHost_ = new QWidget;
    cardsLayout_ = new QVBoxLayout(cardsHost_);
    cardsLayout_->setContentsMargins(0, 0, 0, 0);
    cardsLayout_->setSpacing(kCardGap);
    column->addWidget(cardsHost_);
    column->addStretch(1);
    stack_->addWidget(content_);
    return body;
}

void EmployeesPage::show_()
{
    EmployeesController* c = controller_.get();
    // The list is tested before the failure: with both set, the list wins.
    if (c->accounts.get()) {
        stack_->setCurrentWidget(content_);
        return;
    }
    if (c->error.get()) {
        // Removes the view of an earlier failure, which would otherwise stay above the new one.
        clearLayout(errorLayout_);
        // A retry clears the error as it starts, which brings the skeleton back through the
        // listener. This view stays in its hidden host until the next failure replaces it.
        auto* error = new ErrorView(c->error.get(), [c] { detached(c->load()); });
        error->setObjectName(QStringLiteral("employeesError"));
        errorLayout_->addWidget(error);
        stack_->setCurrentWidget(errorHost_);
        return;
    }
    stack_->setCurrentWidget(skeleton_);
}

void EmployeesPage::showCards_()
{
    clearLayout(cardsLayout_);
    cards_.clear();
    EmployeesController* c = controller_.get();
    // Read without a test, so this method may run only while accounts holds a list; an empty list
    // is fine and gives no cards.
    const QList<StaffAccount>& accounts = *c->accounts.get();
    for (int i = 0; i < accounts.size(); ++i) {
        const StaffAccount& a = accounts.at(i);
        AccountCard::Actions actions;
        // Each action keeps its own copy of the account, because the reference points into the
        // controller's list, which the next load replaces.
        actions.edit = [this, a] { openForm(a); };
        actions.photo = [c, a] { detached(c->photo(a)); };
        // Where canEnter() says no, the action stays empty and AccountCard leaves the button out.
        if (c->canEnter(a))
            actions.enter = [c, a] { detached(c->enter(a)); };
        actions.call = [phone = a.phone] { detached(Launch::call(phone)); };
        actions.toggle = [c, a] { detached(c->toggle(a)); };
        auto* card = new AccountCard(a, std::move(actions));
        // Recorded before it may be handed to the entrance, so cards() finds the card itself. With
        // kEntranceOffset = 3 the first card enters at position 3, the second at 4.
        cards_.append(card);
        // The cards come in once; a reload puts the new ones in place without it.
        cardsLayout_->addWidget(entered_ ? card : Enter::enter(card, i + kEntranceOffset));
    }
    // An empty first list sets this too, so cards that come with a later one appear without the
    // entrance.
    entered_ = true;
}

void EmployeesPage::openForm(std::optional<StaffAccount> account)
{
    ++formsOpened_;
    // The lambda captures nothing and takes everything as parameters: a coroutine keeps its
    // parameters in its own frame, while captures would be lost with the temporary lambda at the
    // end of this statement.
    detached([](QPointer<EmployeesPage> self, std::optional<StaffAccount> account) -> QCoro::Task<> {
        const bool saved = co_await showUserForm(std::move(account));
        if (saved && self)
            co_await self->controller()->load();
    }(QPointer<EmployeesPage>(this), std::move(account)));
}

bool EmployeesPage::skeletonShown() const
{
    return stack_->currentWidget() == skeleton_;
}

bool EmployeesPage::errorShown() const
{
    return stack_->currentWidget() == errorHost_;
}

bool EmployeesPage::listShown() const
{
    return stack_->currentWidget() == content_;
}

QList<AccountCard*> EmployeesPage::cards() const
{
    QList<AccountCard*> out;
    // An entry turns null when its card is deleted, so such entries are skipped and the result can
    // be shorter than cards_.
    for (AccountCard* c : cards_) {
        if (c)
            out << c;
    }
    return out;
}

AccountCard* EmployeesPage::card(const QString& name) const
{
    // If two accounts share a name, the first in list order is returned; null means that no card
    // matches.
    for (AccountCard* c : cards()) {
        if (c->account().name == name)
            return c;
    }
    return nullptr;
}
