/*
 * Shows one customer's file and starts the actions offered on it. Each good answer reaches
 * showAnswer, which builds the body the first time and then calls fill_ to write the controller's
 * file into the widgets. Header and figures are kept and get new values, while the account card,
 * the history title and the repair cards are cleared and made again. The actions read the file as
 * it stands when they are pressed. Those that open another page or the form are coroutines: they
 * wait for it to close, check that this page still exists and then load again.
 */
#include "features/customers/detail/customer_detail_page.h"

#include "core/format/fmt.h"
#include "core/platform/launch.h"
#include "core/session/session_service.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "core/utils/wa_digits.h"
#include "features/customers/form/customer_form.h"
#include "features/customers/widgets/customer_avatar.h"
#include "features/customers/widgets/gradient_card.h"
#include "features/repairs/repairs.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/feedback/shimmer.h"
#include "ui/kit/feedback/skeleton_box.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/layout/tile_grid.h"
#include "ui/kit/motion/enter.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/stat_tile.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The debt account is the debts area's page; it is named here rather than included.
const QString kDebtAccount = QStringLiteral("/debts/account");

constexpr int kAvatar = 58;
constexpr int kTileHeight = 128;
constexpr int kGap = 10;

bool can(const char* permission)
{
    // Without a session service each permission counts as refused, so what depends on one is left
    // out.
    return SessionService::I() && SessionService::I()->can(QString::fromLatin1(permission));
}

QString storeCurrency()
{
    return SessionService::I() ? SessionService::I()->currency() : QString();
}

} // namespace

CustomerDetailPage::CustomerDetailPage(qint64 id, QWidget* parent)
    : AnswerPage(TextKey("customers.title"), kMaxWidth, parent), id_(id), controller_(id)
{
    setObjectName(QStringLiteral("customerDetail"));
    // The last visit's date is worded in the language shown.
    onLanguageChange(this, [this] {
        // Before the first answer historyTitleHost_ and history_ are still null, and fillHistory_
        // uses both unchecked. After it, a language change makes the title and the cards again
        // from the file already held, without a new load.
        if (bodyBuilt_)
            fillHistory_();
    });
    follow(controller_.get());
}

CustomerDetailPage::~CustomerDetailPage() = default;

// The three placeholder blocks of the header, the figures and the history.
QWidget* CustomerDetailPage::placeholder()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    for (int height : {170, 90, 300})
        layout->addWidget(new SkeletonBox(std::nullopt, height, 22));
    layout->addStretch(1);
    return new Shimmer(column);
}

QList<QWidget*> CustomerDetailPage::repairCards() const
{
    // Finds the cards by the object name fillHistory_ gives them, which leaves out the empty view
    // standing in the same layout. Renaming the tiles there would empty this list. Before the body
    // is built the list is empty.
    QList<QWidget*> out;
    if (!history_)
        return out;
    for (int i = 0; i < history_->count(); ++i) {
        if (QWidget* w = history_->itemAt(i)->widget(); w && w->objectName() == QLatin1String("customerRepair"))
            out << w;
    }
    return out;
}

void CustomerDetailPage::showNoAnswer()
{
    setTitle(TextKey("customers.title"));
    setActions({});
    // showAnswer makes an edit button only while this pointer is null. Left set, the next good
    // answer would show no button, since the actions were just emptied.
    edit_ = nullptr;
}

void CustomerDetailPage::showAnswer()
{
    // Set with each answer, since an edit may have changed the name.
    setTitle(controller_->file().name);
    // Runs with each answer, so the test of edit_ keeps a reload from making a second button. A
    // user without the right gets none, and edit_ stays null.
    if (!edit_ && SessionService::I() && SessionService::I()->canEditParts()) {
        edit_ = new CircleBtn(AppIcons::pencilSimple, [this] { detached(edit()); });
        edit_->setObjectName(QStringLiteral("edit"));
        edit_->setTooltip(TextKey("common.edit"));
        edit_->setSize(CircleBtn::kHeaderSize);
        setActions({edit_});
    }
    // Nothing sets bodyBuilt_ back, so one body serves all later answers. Building comes first
    // because fill_ writes to the widgets it creates.
    if (!bodyBuilt_)
        buildBody_();
    fill_();
}

void CustomerDetailPage::buildBody_()
{
    bodyBuilt_ = true;
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("customerBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(Enter::enter(buildHeader_(), 0));
    column->addWidget(buildFigures_());
    // A slot of its own holds the card's place between the figures and the history, so
    // fillAccount_ can remove it or put it back without touching the rest of the column.
    accountSlot_ = new QVBoxLayout;
    accountSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(accountSlot_);
    auto* titleHost = new QWidget;
    auto* titleLayout = new QVBoxLayout(titleHost);
    titleLayout->setContentsMargins(0, 6, 0, 0);
    historyTitleHost_ = titleHost;
    column->addWidget(titleHost);
    history_ = new QVBoxLayout;
    history_->setContentsMargins(0, 0, 0, 0);
    history_->setSpacing(10);
    column->addLayout(history_);
    column->addStretch(1);
    setBody(body);
}

QWidget* CustomerDetailPage::buildHeader_()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* identity = new QHBoxLayout;
    identity->setSpacing(14);
    identity->addWidget(new CustomerAvatar(controller_->file().name, kAvatar), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    name_ = new TextLine(QString(), AppTextStyles::font(TextRole::titleLarge, QFont::Bold), AppColors::white);
    name_->setObjectName(QStringLiteral("customerName"));
    name_->setMaxLines(2);
    phone_ = new TextLine(QString(), AppTextStyles::font(TextRole::bodyMedium, QFont::Bold), AppColors::lime);
    phone_->setObjectName(QStringLiteral("customerPhone"));
    // Keeps the number reading from left to right when the interface language runs the other way.
    phone_->setForceLtr(true);
    address_ = new TextLine(QString(), AppTextStyles::font(TextRole::note), AppColors::onDark);
    address_->setObjectName(QStringLiteral("customerAddress"));
    lines->addWidget(name_);
    lines->addWidget(phone_);
    lines->addWidget(address_);
    identity->addLayout(lines, 1);
    column->addLayout(identity);

    // Equal widths; a disabled button keeps its place.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // Call and WhatsApp are made without an action. fill_ sets it with each answer, because an
    // edit can add, change or remove the phone number.
    call_ = new AppButton(TextKey("repair.call"));
    call_->setObjectName(QStringLiteral("call"));
    call_->setIcon(AppIcons::phone);
    whatsapp_ = new AppButton(TextKey("repair.whatsapp_short"));
    whatsapp_->setObjectName(QStringLiteral("whatsapp"));
    whatsapp_->setIcon(AppIcons::whatsappLogo);
    for (AppButton* b : {call_, whatsapp_}) {
        b->setKind(BtnKind::glass);
        b->setSmall(true);
        b->setExpand(true);
        buttons->addWidget(b, 1);
    }
    // Decided once, when the header is built. Without the permission newRepair_ stays null and the
    // other two buttons share the whole row.
    if (can("repairs_add")) {
        newRepair_ = new AppButton(TextKey("customers.new_repair"), [this] { detached(newRepair()); });
        newRepair_->setObjectName(QStringLiteral("newRepair"));
        newRepair_->setKind(BtnKind::lime);
        newRepair_->setSmall(true);
        newRepair_->setIcon(AppIcons::wrench);
        newRepair_->setExpand(true);
        buttons->addWidget(newRepair_, 1);
    }
    column->addLayout(buttons);
    auto* card = new GradientCard(content);
    card->setObjectName(QStringLiteral("customerHeader"));
    return card;
}

QWidget* CustomerDetailPage::buildFigures_()
{
    // The wider shape starts one pixel above the limit: at a width of 700 the tiles stand two in a
    // row, at 701 four.
    figures_ = new TileGrid(TileGrid::Shape{{{kFourColumnsAbove + 1, 4}}, 2, kGap, TileGrid::Rows::Tallest});
    figures_->setObjectName(QStringLiteral("customerFigures"));
    const QString currency = storeCurrency();
    struct Figure {
        TvIcon icon;
        const char* label;
        TvColor color;
        bool money;
    };
    // The order is shared with the values in fill_, which are matched by position: a figure added
    // or moved here must be added or moved there too. The last field says whether the tile gets
    // the store's currency; the number of repairs is a plain count and gets none.
    const Figure figures[] = {{AppIcons::wrench, "customers.repairs", AppColors::primary, false},
                              {AppIcons::receipt, "customers.billed", AppColors::primary, true},
                              {AppIcons::handCoins, "customers.paid", AppColors::success, true},
                              {AppIcons::wallet, "customers.debt", AppColors::warning, true}};
    // The header card entered with 0, so the four tiles take 1 to 4 and the history goes on from
    // 5.
    int index = 1;
    for (const Figure& f : figures) {
        auto* tile = new StatTile(f.icon, TextKey(f.label), 0, f.color,
                                  f.money ? std::optional<QString>(currency) : std::nullopt);
        tile->setFixedHeight(kTileHeight);
        tiles_ << tile;
        figures_->addTile(Enter::enter(tile, index++));
    }
    return figures_;
}

void CustomerDetailPage::fill_()
{
    const CustomerFile& f = controller_->file();
    name_->setText(f.name);
    phone_->setText(f.phone);
    address_->setText(f.address);
    address_->setVisible(!f.address.isEmpty());
    // An empty function leaves the button without an action. It has to be set in both cases: a
    // number removed by an edit must also take away the action set by an earlier answer.
    call_->setOnPressed(f.phone.isEmpty() ? std::function<void()>() : [this] { callCustomer(); });
    const QString callingCode =
        SessionService::I() ? JsonRead::str(SessionService::I()->store(), "calling_code") : QString();
    // Tests the digits waDigits makes of the phone and the store's calling code, not the raw text,
    // because those digits are what messageCustomer opens the chat with.
    whatsapp_->setOnPressed(waDigits(f.phone, callingCode).isEmpty() ? std::function<void()>()
                                                                     : [this] { messageCustomer(); });
    // Same order as the figures in buildFigures_: repairs, billed, paid, debt. The loop runs over
    // the tiles, so there must be at least as many values as tiles.
    const double values[] = {double(f.repairsCount), f.billed, f.paid, f.remaining};
    for (int i = 0; i < tiles_.size(); ++i)
        tiles_[i]->setValue(values[i]);
    fillAccount_();
    fillHistory_();
}

void CustomerDetailPage::fillAccount_()
{
    // The card is made anew with each answer, since its colour, its lines and whether it shows at
    // all depend on the data. Both pointers are cleared with it, so that the accessors return null
    // when no new card follows.
    clearLayout(accountSlot_);
    account_ = nullptr;
    owed_ = nullptr;
    const CustomerFile& f = controller_->file();
    const bool debts = can("debts");
    // With the "debts" permission the card always shows, as it is the way into the account.
    // Without it, it shows only when something is owed. So empty balances give a user with the
    // permission a card in the success colour that can be tapped, and a user without it no card; a
    // balance of 50 in one currency gives both a card in the danger colour, which only the first
    // can tap.
    if (!debts && f.balances.empty())
        return;
    const TvColor tone = f.balances.empty() ? AppColors::success : AppColors::danger;
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new IconLabel(AppIcons::wallet, 26, tone));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(new TextLine(TextKey("debts.owes"), AppTextStyles::font(TextRole::note), AppColors::muted));
    // Takes the whole map of balances; amounts in different currencies are not added up here.
    owed_ = new TextLine(Fmt::moneyMap(f.balances), AppTextStyles::font(TextRole::titleLarge, QFont::ExtraBold), tone);
    owed_->setObjectName(QStringLiteral("owed"));
    owed_->setForceLtr(true);
    lines->addWidget(owed_);
    if (f.purchases > 0) {
        auto* purchases = new TextLine(TextKey("customers.purchases_n", {{"n", QString::number(f.purchases)}}),
                                       AppTextStyles::font(TextRole::note), AppColors::muted);
        purchases->setObjectName(QStringLiteral("purchases"));
        lines->addWidget(purchases);
    }
    row->addLayout(lines, 1);
    if (debts)
        row->addWidget(new IconLabel(AppIcons::caretRight, 18, AppColors::faint));
    account_ = new AppCard(content);
    account_->setObjectName(QStringLiteral("accountCard"));
    if (debts) {
        account_->setCursor(Qt::PointingHandCursor);
        account_->setOnTap([this] { detached(openAccount()); });
    }
    accountSlot_->addWidget(account_);
}

void CustomerDetailPage::fillHistory_()
{
    const CustomerFile& f = controller_->file();
    clearLayout(historyTitleHost_->layout());
    UiText subtitle;
    // A customer without a visit keeps the empty subtitle, so no label stands there without a
    // date.
    if (!f.lastVisit.isEmpty())
        subtitle = UiText(TextKey("customers.last_visit")) + UiText(QStringLiteral(": ") + Fmt::date(f.lastVisit));
    auto* title = new SectionTitle(TextKey("customers.history"), AppIcons::clock, nullptr, subtitle);
    title->setObjectName(QStringLiteral("historyTitle"));
    historyTitleHost_->layout()->addWidget(title);

    // The entrance plays with the page's first answer only; a reload's cards stand at once.
    const bool first = history_->count() == 0;
    // Must come after the count is read: cleared first, the layout would look new on each reload
    // and the entrance would play again. The empty view counts too, so repairs that arrive after
    // an empty first answer also stand at once.
    clearLayout(history_);
    if (f.repairs.isEmpty()) {
        auto* empty = new EmptyView(TextKey("customers.no_repairs"), AppIcons::wrench);
        empty->setObjectName(QStringLiteral("noRepairs"));
        history_->addWidget(empty);
        return;
    }
    // Follows the header's 0 and the tiles' 1 to 4, so the third repair enters with 7.
    int index = 5;
    for (const Json& row : f.repairs) {
        // The tap handler keeps a copy of the id, because the row belongs to the controller's file
        // and is replaced by the next answer.
        const qint64 repairId = JsonRead::intv(row, "r_id");
        QWidget* tile = repairTile(row, [this, repairId] { detached(openRepair(repairId)); });
        tile->setObjectName(QStringLiteral("customerRepair"));
        history_->addWidget(first ? Enter::enter(tile, index) : tile);
        ++index;
    }
}

void CustomerDetailPage::callCustomer()
{
    detached(Launch::call(controller_->file().phone));
}

void CustomerDetailPage::messageCustomer()
{
    const QString callingCode =
        SessionService::I() ? JsonRead::str(SessionService::I()->store(), "calling_code") : QString();
    // Worked out again at the press, since the calling code in the session's store may have
    // changed after fill_ ran. If no digits are left, nothing opens.
    const QString digits = waDigits(controller_->file().phone, callingCode);
    if (!digits.isEmpty())
        detached(Launch::whatsapp(digits));
}

QCoro::Task<> CustomerDetailPage::newRepair()
{
    // The page can be deleted while the coroutine waits, and `this` would then dangle. The
    // QPointer lives in the coroutine's frame and turns null with the page, so the controller is
    // touched only after it has been tested. The other three coroutines below keep the same rule.
    QPointer<CustomerDetailPage> self(this);
    const Json argument = controller_->file().intakeArgument();
    co_await AppNav::full(QString::fromLatin1(RepairsRoutes::kAdd), argument);
    // Loads whatever the form's outcome was, as the result of the navigation is not looked at.
    if (self)
        controller_->load();
}

QCoro::Task<> CustomerDetailPage::edit()
{
    QPointer<CustomerDetailPage> self(this);
    const Json customer = controller_->file().customer;
    const std::optional<qint64> saved = co_await showCustomerForm(customer);
    // A dismissed sheet gives no id and changes nothing, so only a save reloads, and then the
    // customer list as well.
    if (self && saved)
        controller_->reloadAfterEdit();
}

QCoro::Task<> CustomerDetailPage::openAccount()
{
    QPointer<CustomerDetailPage> self(this);
    co_await AppNav::to(kDebtAccount, Json(id_));
    // The debts may have changed in the account, so the balances are fetched again on return.
    if (self)
        controller_->load();
}

QCoro::Task<> CustomerDetailPage::openRepair(qint64 repairId)
{
    QPointer<CustomerDetailPage> self(this);
    co_await AppNav::to(QString::fromLatin1(RepairsRoutes::kDetail), Json(repairId));
    if (self)
        controller_->load();
}
