/*
 * Shows and edits the sale held by `PosController`: taps and the typed discount are written to the
 * controller, and listeners on its observables redraw the parts concerned. The build methods
 * create the fixed widgets once, and the refresh methods fill them from the controller, except the
 * cart's rows, which are made anew each time. The cash received and the amount paid now stay in
 * the sheet; the latter goes to the controller when the sale is completed. Sums and method changes
 * end in the payment refresh, because the change and the account note depend on them.
 */
#include "features/sales/checkout/checkout_sheet.h"

#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "core/utils/bidi.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/sales/checkout/customer_pick_sheet.h"
#include "features/sales/checkout/method_btn.h"
#include "features/sales/model/pos_controller.h"
#include "features/sales/widgets/line_price.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/sheet_scroll.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 20;
constexpr int kMoneyField = 160;

// The order ties three lists together: these values, the icons in `buildMethods_` and the buttons
// in `methods_` are matched by index. Each value is also what `controller_.method` holds and the
// ending of a `sales.m_` text key, so a new method needs an entry in both lists and a text.
const QStringList kMethods{QStringLiteral("cash"), QStringLiteral("card"), QStringLiteral("account")};

TextLine* label(const UiText& text, QWidget* parent, TextRole role = TextRole::rowTitle)
{
    return new TextLine(text, AppTextStyles::font(role, QFont::DemiBold), AppColors::ink, parent);
}

// Starts empty and is filled by a refresh. The forced left-to-right order keeps digits and
// separators in place when the language runs right to left.
TextLine* amount(QWidget* parent, TextRole role = TextRole::rowTitle, int weight = QFont::Bold)
{
    auto* t = new TextLine(UiText(), AppTextStyles::font(role, weight), AppColors::ink, parent);
    t->setForceLtr(true);
    return t;
}

// The field works on `value` itself, so the sheet reads and listens to the observable and does not
// ask the field for its text.
AppTextField* moneyField(Obs<QString>& value, QWidget* parent)
{
    auto* f = new AppTextField(value, parent);
    f->setHint(UiText(QStringLiteral("0")));
    f->setLtr(true);
    f->setKeyboardType(KeyboardType::decimal);
    f->setInputFormatters(moneyFormatters());
    f->setSuffix(makeCurrencySuffix());
    f->setFixedWidth(kMoneyField);
    return f;
}

// The label takes the spare width, which puts the value at the trailing edge. The layout has no
// parent yet: the caller must add it to another layout.
QHBoxLayout* labelled(QWidget* labelWidget, QWidget* value)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(labelWidget, 1);
    row->addWidget(value);
    return row;
}

// A box tinted with the warning colour.
class NoteBox : public QWidget {
public:
    explicit NoteBox(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A copy of the colour, asked for at each paint; the lowered alpha does not touch the
        // shared warning colour.
        QColor fill = AppColors::warning.color();
        fill.setAlphaF(0.12f);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

} // namespace

// Seeds the discount field from the controller, so a discount set before the sheet opened is
// shown. Widgets come first, then the listeners, then the first refresh, because the refresh
// methods use the labels and the button without checking most of them.
CheckoutSheet::CheckoutSheet(PosController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller), disc_(moneyInput(controller.discount.get()))
{
    setObjectName(QStringLiteral("checkoutSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, 4, kPadding, kPadding);
    column->setSpacing(12);
    column->addWidget(label(TextKey("pos.cart"), this, TextRole::heading));
    buildLines_(column);
    buildSums_(column);
    buildCustomer_(column);
    buildMethods_(column);
    buildPayment_(column);
    // Taken before the button is added, so it is the button's index in the column: what lies
    // before it scrolls, and what starts there stays put.
    const int actions = column->count();
    complete_ = new AppButton(
        TextKey("pos.complete"), [this] { complete(); }, this);
    complete_->setObjectName(QStringLiteral("checkoutComplete"));
    complete_->setKind(BtnKind::primary);
    complete_->setIcon(AppIcons::checkBold);
    complete_->setExpand(true);
    column->addWidget(complete_);
    // A short window scrolls the lines and the payment; the button stays in view.
    scrollAboveActions(column, actions);

    // Quantities and prices change both the rows and the totals, so a cart change needs both
    // refreshes.
    subs_.push_back(controller_.cart.listen([this] {
        refreshLines_();
        refreshSums_();
    }));
    // Parts bring the stock figures, which appear in the rows and do not enter the sums.
    subs_.push_back(controller_.parts.listen([this] { refreshLines_(); }));
    subs_.push_back(controller_.discount.listen([this](double) { refreshSums_(); }));
    // The account note names the customer, so the payment part is worded again along with the
    // card.
    subs_.push_back(controller_.client.listen([this](const std::optional<Json>&) {
        refreshCustomer_();
        refreshPayment_();
    }));
    subs_.push_back(controller_.method.listen([this](const QString&) { refreshMethod_(); }));
    // While a sale is being sent, the rows are rebuilt with their buttons disabled and the
    // complete button shows its loading state; both are undone when `busy` falls.
    subs_.push_back(controller_.busy.listen([this](bool) {
        refreshLines_();
        refreshSums_();
    }));
    // One way only: typing sets the controller's discount, whose listener redraws the sums.
    // Nothing is written back into `disc_`, so the text is not reformatted under the cursor.
    subs_.push_back(disc_.listen([this](const QString& text) { controller_.discount.set(parseMoney(text)); }));
    subs_.push_back(received_.listen([this](const QString&) { refreshPayment_(); }));
    subs_.push_back(paidNow_.listen([this](const QString&) { refreshPayment_(); }));
    // Money, the subtitles and the note are finished texts: worded again, the typed amounts kept.
    onLanguageChange(this, [this] {
        refreshLines_();
        refreshSums_();
        refreshCustomer_();
        refreshPayment_();
    });
    refreshLines_();
    refreshSums_();
    refreshCustomer_();
    // `refreshPayment_` needs no call of its own here, since this one and `refreshSums_` both end
    // in it.
    refreshMethod_();
}

CheckoutSheet::~CheckoutSheet() = default;

// The rows get a host and a layout of their own, so `refreshLines_` can empty that layout without
// disturbing the rest of the column.
void CheckoutSheet::buildLines_(QVBoxLayout* column)
{
    auto* host = new QWidget(this);
    lines_ = new QVBoxLayout(host);
    lines_->setContentsMargins(0, 0, 0, 0);
    lines_->setSpacing(6);
    column->addWidget(host);
}

// Builds one row as a snapshot of the cart line at `index`. The callbacks keep the index and not
// the line, so a row is valid only while the cart's order stands; the rebuild on each cart change
// renews it. The caller must pass an index inside the cart.
QWidget* CheckoutSheet::buildLine_(int index)
{
    const Json& line = controller_.cart[index];
    const bool busy = controller_.busy.get();
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("checkoutLine"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 4, 0, 4);
    h->setSpacing(8);

    const double price = JsonRead::dbl(line, "price");
    const int qty = int(JsonRead::intv(line, "qty"));
    const std::optional<Json> part = controller_.partOf(line);
    const qint64 stock = part ? JsonRead::intv(*part, "quantity") : 0;
    // A line is short when its part is known and the stock is below the quantity: stock 3 with
    // quantity 5 gives a bold warning with the 3, while quantity 3 gives none. A line without a
    // known part is never marked, although its `stock` is 0.
    const bool short_ = part && stock < qty;

    auto* block = new QWidget;
    auto* text = new QVBoxLayout(block);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(2);
    text->addWidget(new TextLine(UiText(JsonRead::str(line, "name")),
                                 AppTextStyles::font(TextRole::rowTitle, QFont::Bold), AppColors::ink));
    // The price is wrapped as a left-to-right run because translated stock text may follow it on
    // the same line.
    QString sub = ltrRun(Fmt::money(price));
    if (short_)
        sub +=
            QStringLiteral(" · ") + tx(QStringLiteral("pos.stock_n"), {{QStringLiteral("n"), QString::number(stock)}});
    auto* subLine = new TextLine(UiText(sub), AppTextStyles::font(TextRole::note, short_ ? QFont::Bold : QFont::Normal),
                                 short_ ? AppColors::warning : AppColors::muted);
    subLine->setObjectName(QStringLiteral("checkoutLineSub"));
    text->addWidget(subLine);
    auto* press = new Pressable(block);
    press->setObjectName(QStringLiteral("checkoutLinePrice"));
    press->setEnabled(!busy);
    // The tap handler checks the sheet before it reaches the controller through it.
    QPointer<CheckoutSheet> self(this);
    press->setOnTap([self, index] {
        if (self)
            detached(editLinePrice(&self->controller_, index));
    });
    h->addWidget(press, 1);

    // At quantity 1 the next step down asks for 0, so the glyph becomes a bin in place of the
    // minus.
    auto* minus = new GlyphButton(qty > 1 ? AppIcons::minusBold : AppIcons::trash, 16, AppColors::primary, row);
    minus->setObjectName(QStringLiteral("checkoutMinus"));
    minus->setEnabled(!busy);
    connect(minus, &QAbstractButton::clicked, this, [this, index] { stepLine(index, -1); });
    auto* n = new TextLine(UiText(QString::number(qty)), AppTextStyles::font(TextRole::rowTitle, QFont::Bold),
                           AppColors::ink, row);
    n->setObjectName(QStringLiteral("checkoutQty"));
    n->setAlignment(Qt::AlignHCenter);
    // A fixed width keeps the two buttons from moving when the number goes from 9 to 10.
    n->setFixedWidth(28);
    auto* plus = new GlyphButton(AppIcons::plusBold, 16, AppColors::primary, row);
    plus->setObjectName(QStringLiteral("checkoutPlus"));
    plus->setEnabled(!busy);
    connect(plus, &QAbstractButton::clicked, this, [this, index] { stepLine(index, 1); });
    h->addWidget(minus);
    h->addWidget(n);
    h->addWidget(plus);
    auto* lineAmount = amount(row);
    // The line's amount before the sale's discount: a price of 2.50 and a quantity of 3 give 7.50.
    lineAmount->setText(UiText(Fmt::money(price * qty)));
    lineAmount->setAlignment(Qt::AlignTrailing);
    lineAmount->setMinimumWidth(90);
    h->addWidget(lineAmount);
    return row;
}

// Shared by the row buttons and outside callers, so it checks the index and the busy state itself
// and does nothing when either rules the step out.
void CheckoutSheet::stepLine(int index, int by)
{
    if (index < 0 || index >= controller_.cart.size() || controller_.busy.get())
        return;
    const Json line = controller_.cart[index];
    const int qty = int(JsonRead::intv(line, "qty"));
    if (by > 0) {
        const std::optional<Json> part = controller_.partOf(line);
        // The message comes just as a step passes the stock, and does not stop it. With stock 3,
        // going from 3 to 4 shows it, while 4 to 5 is silent because the quantity no longer equals
        // the stock.
        if (part && JsonRead::intv(*part, "quantity") == qty)
            Toast::info(tx(QStringLiteral("pos.below_zero"),
                           {{QStringLiteral("name"), JsonRead::str(line, "name")},
                            {QStringLiteral("n"), QString::number(JsonRead::intv(*part, "quantity"))}}));
    }
    controller_.setQty(index, qty + by);
}

// The pointers are good until the next `refreshLines_`, which replaces the rows. Layout items that
// hold no widget are skipped.
QList<QWidget*> CheckoutSheet::lineRows() const
{
    QList<QWidget*> out;
    for (int i = 0; i < lines_->count(); ++i) {
        if (QWidget* w = lines_->itemAt(i)->widget())
            out << w;
    }
    return out;
}

// Replaces every row and does not patch single ones, so the index kept in each row's callbacks
// matches the cart again after a line is added or removed.
void CheckoutSheet::refreshLines_()
{
    clearLayout(lines_);
    for (int i = 0; i < controller_.cart.size(); ++i)
        lines_->addWidget(buildLine_(i));
}

void CheckoutSheet::buildSums_(QVBoxLayout* column)
{
    subtotal_ = amount(this);
    subtotal_->setObjectName(QStringLiteral("checkoutSubtotal"));
    column->addLayout(labelled(label(TextKey("pos.subtotal"), this), subtotal_));
    discField_ = moneyField(disc_, this);
    discField_->setObjectName(QStringLiteral("checkoutDiscount"));
    column->addLayout(labelled(label(TextKey("pos.discount"), this), discField_));
    total_ = amount(this, TextRole::headlineSmall, QFont::ExtraBold);
    total_->setObjectName(QStringLiteral("checkoutTotal"));
    column->addLayout(labelled(label(TextKey("pos.total"), this, TextRole::titleSmall), total_));
}

// Reads both sums from the controller, so the discount is applied there and not here. The payment
// part follows because a new total changes both the change due and the remainder on account.
void CheckoutSheet::refreshSums_()
{
    subtotal_->setText(UiText(Fmt::money(controller_.subtotal())));
    total_->setText(UiText(Fmt::money(controller_.total())));
    // A button without an action is the kit's disabled one.
    complete_->setOnPressed(controller_.cart.isEmpty() ? std::function<void()>() : [this] { complete(); });
    complete_->setLoading(controller_.busy.get());
    refreshPayment_();
}

void CheckoutSheet::buildCustomer_(QVBoxLayout* column)
{
    auto* card = new QWidget;
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto* icon = new GlyphButton(AppIcons::user, 20, AppColors::muted, card);
    // The icon is a button used as a picture. Letting the mouse through and taking no focus leaves
    // the tap to the card around it; the chevron below is set up alike, while the clear button
    // keeps its own clicks.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setFocusPolicy(Qt::NoFocus);
    customerIcon_ = icon;
    row->addWidget(icon);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    customerName_ = new TextLine(UiText(), AppTextStyles::font(TextRole::rowTitle, QFont::Bold), AppColors::ink, card);
    customerName_->setObjectName(QStringLiteral("checkoutCustomerName"));
    customerPhone_ = new TextLine(UiText(), AppTextStyles::font(TextRole::note), AppColors::muted, card);
    customerPhone_->setForceLtr(true);
    text->addWidget(customerName_);
    text->addWidget(customerPhone_);
    row->addLayout(text, 1);
    auto* clear = new GlyphButton(AppIcons::x, 18, AppColors::muted, card);
    clear->setObjectName(QStringLiteral("checkoutCustomerClear"));
    // Clearing goes through the controller, whose `client` listener then redraws the card and the
    // note.
    connect(clear, &QAbstractButton::clicked, this, [this] { controller_.client.set(std::nullopt); });
    customerClear_ = clear;
    row->addWidget(clear);
    auto* chevron = new GlyphButton(AppIcons::caretRight, 18, AppColors::muted, card);
    chevron->setObjectName(QStringLiteral("checkoutCustomerChevron"));
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    chevron->setFocusPolicy(Qt::NoFocus);
    row->addWidget(chevron);
    auto* press = new Pressable(card);
    press->setObjectName(QStringLiteral("checkoutCustomer"));
    press->setOnTap([this] { pickCustomer_(); });
    customer_ = press;
    column->addWidget(press);
}

// Switches the card between two looks, with the chevron shown when no customer is chosen and the
// clear button when one is. Each branch sets colour, font and visibility in full, because the
// labels are reused and would otherwise keep the previous look.
void CheckoutSheet::refreshCustomer_()
{
    const std::optional<Json>& client = controller_.client.get();
    // The member is a plain `QWidget*`, and the cast holds because `buildCustomer_` stores a
    // `GlyphButton` in it.
    auto* icon = static_cast<GlyphButton*>(customerIcon_);
    icon->setGlyph(AppIcons::user);
    if (!client) {
        customerName_->setText(TextKey("pos.pick_client"));
        customerName_->setColor(AppColors::muted);
        customerName_->setFont(AppTextStyles::font(TextRole::rowTitle));
        customerPhone_->setVisible(false);
        customerClear_->setVisible(false);
        // The chevron has no member and is found by its object name. The name must match the one
        // given in `buildCustomer_`, otherwise `findChild` returns null and this call dereferences
        // it.
        customer_->findChild<GlyphButton*>(QStringLiteral("checkoutCustomerChevron"))->setVisible(true);
        return;
    }
    customerName_->setText(UiText(JsonRead::str(*client, "c_name")));
    customerName_->setColor(AppColors::ink);
    customerName_->setFont(AppTextStyles::font(TextRole::rowTitle, QFont::Bold));
    customerPhone_->setText(UiText(JsonRead::str(*client, "c_phone")));
    // A customer without a phone gets no empty second line.
    customerPhone_->setVisible(!JsonRead::str(*client, "c_phone").isEmpty());
    customerClear_->setVisible(true);
    customer_->findChild<GlyphButton*>(QStringLiteral("checkoutCustomerChevron"))->setVisible(false);
}

void CheckoutSheet::pickCustomer_()
{
    QPointer<CheckoutSheet> self(this);
    // The sheet is handed over as a parameter and not captured: parameters are copied into the
    // coroutine's frame, while the lambda's captures would be gone once this statement ends and
    // the coroutine is still waiting.
    detached([](QPointer<CheckoutSheet> sheet) -> QCoro::Task<> {
        const std::optional<Json> picked = co_await showAppSheet<Json>(new CustomerPickSheet, SheetOptions::fit(0.9));
        // A picker closed without a choice gives no value and leaves the present customer in
        // place. The sheet may have gone while the picker was open, hence the check.
        if (sheet && picked)
            sheet->controller_.client.set(*picked);
    }(self));
}

void CheckoutSheet::buildMethods_(QVBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    const QList<TvIcon> icons{AppIcons::money, AppIcons::creditCard, AppIcons::wallet};
    for (int i = 0; i < kMethods.size(); ++i) {
        auto* b = new MethodBtn(icons.at(i), TextKey(QStringLiteral("sales.m_") + kMethods.at(i)), this);
        b->setObjectName(QStringLiteral("method_") + kMethods.at(i));
        const QString method = kMethods.at(i);
        // The button does not select itself; it sets the method, and the listener marks the
        // buttons from that value.
        connect(b, &QAbstractButton::clicked, this, [this, method] { controller_.method.set(method); });
        methods_ << b;
        row->addWidget(b, 1);
    }
    column->addLayout(row);
}

// Marks the button whose value equals the controller's method. A value outside `kMethods` marks
// none, and the payment refresh then hides both boxes.
void CheckoutSheet::refreshMethod_()
{
    for (int i = 0; i < methods_.size(); ++i)
        methods_.at(i)->setSelected(kMethods.at(i) == controller_.method.get());
    refreshPayment_();
}

// Builds the cash and the account boxes together and leaves the choice to `refreshPayment_`. As
// the fields are kept, amounts typed under one method are still there after switching to another
// and back.
void CheckoutSheet::buildPayment_(QVBoxLayout* column)
{
    cashBox_ = new QWidget(this);
    auto* cash = new QVBoxLayout(cashBox_);
    cash->setContentsMargins(0, 0, 0, 0);
    cash->setSpacing(8);
    receivedField_ = moneyField(received_, cashBox_);
    receivedField_->setObjectName(QStringLiteral("checkoutReceived"));
    cash->addLayout(labelled(label(TextKey("pos.received"), cashBox_), receivedField_));
    changeRow_ = new QWidget(cashBox_);
    auto* changeLine = new QHBoxLayout(changeRow_);
    changeLine->setContentsMargins(0, 0, 0, 0);
    change_ = amount(changeRow_);
    change_->setObjectName(QStringLiteral("checkoutChange"));
    change_->setColor(AppColors::success);
    auto* changeLabel = label(TextKey("pos.change"), changeRow_);
    changeLabel->setColor(AppColors::success);
    changeLine->addWidget(changeLabel, 1);
    changeLine->addWidget(change_);
    cash->addWidget(changeRow_);
    column->addWidget(cashBox_);

    accountBox_ = new QWidget(this);
    auto* account = new QVBoxLayout(accountBox_);
    account->setContentsMargins(0, 0, 0, 0);
    account->setSpacing(8);
    paidNowField_ = moneyField(paidNow_, accountBox_);
    paidNowField_->setObjectName(QStringLiteral("checkoutPaidNow"));
    account->addLayout(labelled(label(TextKey("pos.paid_now"), accountBox_), paidNowField_));
    auto* box = new NoteBox(accountBox_);
    auto* boxLine = new QHBoxLayout(box);
    boxLine->setContentsMargins(12, 10, 12, 10);
    note_ = new TextLine(UiText(), AppTextStyles::font(TextRole::note, QFont::DemiBold), AppColors::warning, box);
    note_->setObjectName(QStringLiteral("checkoutNote"));
    note_->setMaxLines(3);
    boxLine->addWidget(note_);
    account->addWidget(box);
    column->addWidget(accountBox_);
}

void CheckoutSheet::refreshPayment_()
{
    // Payment refreshes make sense once the box and the button exist; a call during building
    // returns here.
    if (!cashBox_ || !complete_)
        return;
    const QString method = controller_.method.get();
    // Card payment shows neither box, as it has no amount to type.
    cashBox_->setVisible(method == QLatin1String("cash"));
    accountBox_->setVisible(method == QLatin1String("account"));
    const double total = controller_.total();
    const double received = parseMoney(received_.get());
    // The comparison is strict: for a total of 80, receiving 100 shows a change of 20, while 80 or
    // less hides the row and empties its text.
    changeRow_->setVisible(received > total);
    change_->setText(UiText(received > total ? Fmt::money(received - total) : QString()));
    const std::optional<Json>& client = controller_.client.get();
    if (!client) {
        note_->setText(TextKey("pos.need_client"));
        return;
    }
    // The amount paid now counts up to the total, so the remainder cannot fall below zero: of 100,
    // paying 30 leaves 70, and paying 120 leaves 0. The note is worded under any method, so it is
    // ready when the account box appears.
    const double remaining = PosController::cents(total - std::min(parseMoney(paidNow_.get()), total));
    note_->setText(
        TextKey("pos.on_account_note", {{QStringLiteral("amount"), ltrRun(Fmt::money(remaining))},
                                        {QStringLiteral("name"), isolated(JsonRead::str(*client, "c_name"))}}));
}

// `isVisibleTo` asks whether the row would show once the sheet does, so the answer is right even
// before the sheet is on screen.
QString CheckoutSheet::changeText() const
{
    return changeRow_->isVisibleTo(this) && cashBox_->isVisibleTo(this) ? change_->text() : QString();
}

QString CheckoutSheet::noteText() const
{
    return accountBox_->isVisibleTo(this) ? note_->text() : QString();
}

QString CheckoutSheet::totalText() const
{
    return total_->text();
}

// Sends the sale once: an empty cart, a busy controller or a call already under way ends it at
// once. `completing_` is set before the request starts, so a second tap does not depend on how
// soon `busy` changes.
void CheckoutSheet::complete()
{
    if (controller_.cart.isEmpty() || controller_.busy.get() || completing_)
        return;
    completing_ = true;
    QPointer<CheckoutSheet> self(this);
    QPointer<PosController> c(&controller_);
    // Read before sending, so later typing does not alter this sale. It is passed on whatever the
    // method is.
    const double paid = parseMoney(paidNow_.get());
    detached([](QPointer<CheckoutSheet> sheet, QPointer<PosController> c, double paid) -> QCoro::Task<> {
        auto sending = c->checkout(paid);
        const std::optional<Json> reply = co_await sending;
        // The sheet can be closed while the request runs; the reply is then dropped here, as there
        // is nothing left to close.
        if (!sheet)
            co_return;
        // Cleared before the reply is looked at, so a sale that gave none can be tried again from
        // the open sheet. A reply closes the sheet and becomes its result.
        sheet->completing_ = false;
        if (reply)
            AppOverlay::close(sheet, std::any(*reply));
    }(self, c, paid));
}
