/*
 * Shows one customer's account from its controller's answers and starts the two actions that
 * change it. `showAnswer` makes the body once, and `fill_` then replaces the balance card, the
 * links and the statement inside it, so the widget pointers belong to the latest fill. `receive`
 * and `undo` are coroutines started by the buttons; both end in a reload by the controller, whose
 * new answer is shown the same way.
 */
#include "features/debts/account/debt_account_page.h"

#include "core/platform/launch.h"
#include "core/session/session_service.h"
#include "core/utils/detached.h"
#include "features/debts/account/move_row.h"
#include "features/debts/account/pay_sheet.h"
#include "features/repairs/repairs.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/hairline.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The customer's purchases are the sales history's page; it is named here rather than included.
const QString kSalesHistory = QStringLiteral("/sales/history");

// False while there is no session service, so what depends on a permission is then left out.
bool can(const char* permission)
{
    return SessionService::I() && SessionService::I()->can(QString::fromLatin1(permission));
}

// The role must be exactly "admin"; without a session service nobody counts as one.
bool isAdmin()
{
    return SessionService::I() && SessionService::I()->role() == QLatin1String("admin");
}

} // namespace

DebtAccountPage::DebtAccountPage(qint64 clientId, QWidget* parent)
    : AnswerPage(TextKey("debts.account"), kMaxWidth, parent), clientId_(clientId), controller_(clientId)
{
    setObjectName(QStringLiteral("debtAccount"));
    follow(controller_.get());
}

DebtAccountPage::~DebtAccountPage() = default;

QWidget* DebtAccountPage::placeholder()
{
    return new SkeletonList(5, 70);
}

// Looked up in the current statement card at each call, so the list matches the latest fill. It is
// empty before the first answer and when the account has no movements. The pointers should not be
// kept across a reload.
QList<MoveRow*> DebtAccountPage::moves() const
{
    return statementCard_ ? statementCard_->findChildren<MoveRow*>() : QList<MoveRow*>();
}

// Serves the first answer and the later ones alike. The customer's name takes the place of the
// general title, which moves to the subtitle.
void DebtAccountPage::showAnswer()
{
    setTitle(controller_->account().name);
    setSubtitle(TextKey("debts.account"));
    // A null `column_` marks the first answer. Later ones find the body in place and change only
    // its contents.
    if (!column_) {
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("accountBody"));
        column_ = new QVBoxLayout(body);
        column_->setContentsMargins(0, 0, 0, 0);
        column_->setSpacing(14);
        setBody(body);
    }
    fill_();
}

void DebtAccountPage::fill_()
{
    // The cards are made anew from each answer in the body that stands; the entrance plays with
    // the first answer only.
    clearLayout(column_);
    // These pointed into the previous fill, and the builders below set them only when their
    // condition holds: without the reset, a settled account would still report the old receive
    // button. `owed_` and `statementCard_` are not listed because their builders assign them at
    // every fill.
    receive_ = statement_ = nullptr;
    fileLink_ = purchasesLink_ = nullptr;
    QWidget* balance = buildBalance_();
    column_->addWidget(entered_ ? balance : Enter::enter(balance, 0));
    column_->addWidget(buildLinks_());
    column_->addWidget(new SectionTitle(TextKey("debts.movements"), AppIcons::receipt));
    column_->addWidget(buildStatement_());
    column_->addStretch(1);
    entered_ = true;
}

// Builds the top card from the current account: the label with the age of the debt, the amount,
// and the buttons while something is owed. It sets `owed_` each time, but `receive_` and
// `statement_` only when their buttons are made.
QWidget* DebtAccountPage::buildBalance_()
{
    const AccountAnswer& a = controller_->account();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(new TextLine(TextKey("debts.owes"), AppTextStyles::font(TextRole::note), AppColors::muted));
    // Both conditions count: a settled account shows no age, and neither does a debt with `days`
    // at 0. With 12 days the pill is worded with "12".
    if (a.owes() && a.days > 0) {
        auto* pill = new TintedBox(AppColors::danger, 0.12, 10);
        pill->setObjectName(QStringLiteral("daysPill"));
        auto* pillRow = new QHBoxLayout(pill);
        pillRow->setContentsMargins(8, 2, 8, 2);
        pillRow->addWidget(new TextLine(TextKey("debts.days_ago", {{"d", QString::number(a.days)}}),
                                        AppTextStyles::font(TextRole::tag, QFont::Bold), AppColors::danger));
        top->addWidget(pill);
    }
    top->addStretch(1);
    column->addLayout(top);
    owed_ = new TextLine(a.owed, AppTextStyles::font(TextRole::headlineMedium, QFont::ExtraBold),
                         a.owes() ? AppColors::danger : AppColors::success);
    owed_->setObjectName(QStringLiteral("owed"));
    // Keeps the figures and the currency in their order when the language runs from right to left.
    owed_->setForceLtr(true);
    column->addWidget(owed_);
    // Owing means that `balances` has at least one entry; the amounts themselves are not looked
    // at.
    if (a.owes()) {
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(10);
        receive_ = new AppButton(TextKey("debts.receive"), [this] { detached(receive()); });
        receive_->setObjectName(QStringLiteral("receive"));
        receive_->setIcon(AppIcons::handCoins);
        receive_->setSmall(true);
        receive_->setExpand(true);
        buttons->addWidget(receive_, 1);
        if (!a.whatsapp.isEmpty()) {
            // The link is captured by value, because the next answer replaces the account that `a`
            // refers to.
            statement_ =
                new AppButton(TextKey("debts.statement"), [link = a.whatsapp] { detached(Launch::url(link)); });
            statement_->setObjectName(QStringLiteral("statement"));
            statement_->setKind(BtnKind::outline);
            statement_->setIcon(AppIcons::whatsappLogo);
            statement_->setSmall(true);
            statement_->setExpand(true);
            buttons->addWidget(statement_, 1);
        }
        column->addLayout(buttons);
    }
    auto* card = new AppCard(content);
    card->setObjectName(QStringLiteral("balanceCard"));
    return card;
}

// The permissions are asked again at every fill. With neither of them the row stays in the column
// but holds only its stretch, and both link pointers remain null.
QWidget* DebtAccountPage::buildLinks_()
{
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (can("customers")) {
        fileLink_ = new TextButton(TextKey("debts.customer_file"), AppColors::primary);
        fileLink_->setObjectName(QStringLiteral("customerFile"));
        fileLink_->setGlyph(AppIcons::user);
        // The id travels as the route's argument, so the page opened knows which customer is
        // meant.
        connect(fileLink_, &TextButton::clicked, this,
                [id = clientId_] { detached(AppNav::to(QString::fromLatin1(CustomersRoutes::kDetail), Json(id))); });
        row->addWidget(fileLink_);
    }
    if (can("sales")) {
        purchasesLink_ = new TextButton(TextKey("debts.purchases"), AppColors::primary);
        purchasesLink_->setObjectName(QStringLiteral("purchases"));
        purchasesLink_->setGlyph(AppIcons::shoppingCart);
        connect(purchasesLink_, &TextButton::clicked, this,
                [id = clientId_] { detached(AppNav::to(kSalesHistory, Json(id))); });
        row->addWidget(purchasesLink_);
    }
    row->addStretch(1);
    return host;
}

// Gives the card of movements, or an empty view when there are none.
QWidget* DebtAccountPage::buildStatement_()
{
    const AccountAnswer& a = controller_->account();
    // Cleared before the early return below; otherwise `moves` would search the card of the
    // previous fill when the new answer has no movements.
    statementCard_ = nullptr;
    if (a.moves.isEmpty()) {
        auto* empty = new EmptyView(TextKey("debts.no_movements"), AppIcons::receipt);
        empty->setObjectName(QStringLiteral("noMovements"));
        return empty;
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Asked once, so that all rows of a fill agree.
    const bool admin = isAdmin();
    bool firstRow = true;
    for (const AccountMove& m : a.moves) {
        MoveRow::Actions actions;
        // The type as sent is compared, not the kind: a type such as "refund" also gets the kind
        // `repair`, but its `ref` need not be the id of a repair.
        if (m.type == QLatin1String("repair")) {
            // `ref` is copied into the callback, since `m` refers to an element of a list that the
            // next answer replaces.
            actions.open = [ref = m.ref] {
                detached(AppNav::to(QString::fromLatin1(RepairsRoutes::kDetail), Json(ref)));
            };
        }
        if (m.kind == AccountMove::Kind::payment && admin)
            actions.undo = [this, ref = m.ref] { detached(undo(ref)); };
        // The line goes before each row except the first, so three movements get two lines and
        // none hangs at the edge of the card.
        if (!firstRow)
            column->addWidget(new Hairline);
        firstRow = false;
        column->addWidget(new MoveRow(m, std::move(actions)));
    }
    auto* card = new AppCard(content);
    card->setObjectName(QStringLiteral("statementCard"));
    // Each `MoveRow` brings its own margins, so without padding the lines between rows reach both
    // edges of the card.
    card->setPadding(0);
    statementCard_ = card;
    return card;
}

// Opens the payment sheet for this customer and waits until it closes. The account is loaded again
// only when a payment was recorded; a sheet that was dismissed leaves the page as it is.
QCoro::Task<> DebtAccountPage::receive()
{
    QPointer<DebtAccountPage> self(this);
    PaySheet::Setup setup;
    // In order: the endpoint, the key under which the id is sent, the id, and the balances from
    // which the sheet takes its currencies and amounts.
    setup.account = {QStringLiteral("client_payment"), QStringLiteral("client_id"), clientId_,
                     controller_->account().balances};
    const bool recorded = co_await showPaySheet(std::move(setup));
    // The page may be gone by the time the sheet closes, so `self` is tested before `controller_`
    // is touched.
    if (self && recorded)
        co_await controller_->load();
}

// Asks for confirmation, then leaves the deletion, its messages and the reload to the controller,
// which is why no `load` follows here as it does in `receive`.
QCoro::Task<> DebtAccountPage::undo(qint64 ref)
{
    QPointer<DebtAccountPage> self(this);
    ConfirmOptions options;
    options.text = UiText(TextKey("debts.undo_text"));
    options.danger = true;
    const bool confirmed = co_await confirmDialog(TextKey("debts.undo"), options);
    if (self && confirmed)
        co_await controller_->undo(ref);
}
