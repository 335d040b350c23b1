/*
 * Joins the payment fields to a `PaymentController`. The controller holds the currency, method,
 * note and busy state, while the sheet holds the amount as text and parses it on saving. Choosing
 * a currency changes the controller's value, whose listener updates the suffix and the chips, and
 * then the amount is filled in anew. A successful save closes the sheet with true, which
 * `showPaySheet` passes to its caller.
 */
#include "features/debts/account/pay_sheet.h"

#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/utils/bidi.h"
#include "core/utils/detached.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/fields/pay_method_picker.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/sheet_scroll.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The currency to start with when the account has no balances; empty without a session service.
QString storeCurrency()
{
    return SessionService::I() ? SessionService::I()->currency() : QString();
}

} // namespace

PaySheet::PaySheet(Setup setup, QWidget* parent) : QWidget(parent), controller_(setup.account, storeCurrency())
{
    setObjectName(QStringLiteral("paySheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(12);

    auto* title = new TextLine(setup.title, AppTextStyles::font(TextRole::titleMedium, QFont::Bold), AppColors::ink);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    // Only the amounts are wrapped as a left-to-right run, so the label still follows the
    // direction of the language.
    auto* owes = new TextLine(
        UiText(setup.owesLabel) + UiText(QStringLiteral(": ") + ltrRun(Fmt::moneyMap(controller_->account().balances))),
        AppTextStyles::font(TextRole::note), AppColors::muted);
    owes->setObjectName(QStringLiteral("owes"));
    owes->setAlignment(Qt::AlignHCenter);
    column->addWidget(owes);

    // With one currency or none there is nothing to choose: `chips_` stays empty and the loops
    // over it below do nothing.
    const QStringList codes = controller_->currencies();
    if (codes.size() > 1) {
        // A row: a shop owes in few currencies.
        auto* flow = new QHBoxLayout;
        flow->setSpacing(8);
        for (const QString& code : codes) {
            auto* chip = new ChoiceChip(code);
            chip->setObjectName(QStringLiteral("currency_") + code);
            connect(chip, &ChoiceChip::tapped, this, [this, code] { chooseCurrency(code); });
            chips_ << chip;
            flow->addWidget(chip);
        }
        flow->addStretch(1);
        column->addLayout(flow);
    }

    amount_ = new AppTextField(amountText_);
    amount_->setObjectName(QStringLiteral("payAmount"));
    amount_->setLabel(TextKey("debts.amount"));
    amount_->setKeyboardType(KeyboardType::decimal);
    amount_->setInputFormatters(moneyFormatters());
    amount_->setLtr(true);
    auto* suffix =
        new TextLine(controller_->currency.get(), AppTextStyles::font(TextRole::detail, QFont::Bold), AppColors::muted);
    amount_->setSuffix(suffix);
    amount_->setAutofocus(true);
    column->addWidget(amount_);

    methods_ = new PayMethodPicker(controller_->method.get());
    connect(methods_, &PayMethodPicker::changed, this, [this](const QString& key) {
        // Stored where the controller's `save` reads it, then set on the picker.
        controller_->method = key;
        methods_->setValue(key);
    });
    column->addWidget(methods_);

    note_ = new AppTextField(controller_->note);
    note_->setObjectName(QStringLiteral("note"));
    note_->setLabel(TextKey("debts.note"));
    note_->setOptional(true);
    column->addWidget(note_);

    // Taken before the button is added, so it is the index at which the actions begin: 5 for the
    // title, the debt, the amount, the methods and the note, or 6 with the row of chips.
    const int actions = column->count();
    save_ = new AppButton(TextKey("debts.receive_button"), [this] { detached(save()); });
    save_->setObjectName(QStringLiteral("recordPayment"));
    save_->setIcon(AppIcons::checkBold);
    save_->setExpand(true);
    column->addWidget(save_);
    // A short window scrolls the fields; the button stays in view.
    scrollAboveActions(column, actions);

    subs_.push_back(controller_->currency.listen([this, suffix](const QString& code) {
        suffix->setText(code);
        for (ChoiceChip* chip : chips_)
            chip->setSelected(chip->text() == code);
    }));
    subs_.push_back(controller_->busy.listen([this](bool busy) { save_->setLoading(busy); }));
    // The starting currency was set when the controller was made, before the listener above
    // existed, so its chip is marked here.
    for (ChoiceChip* chip : chips_)
        chip->setSelected(chip->text() == controller_->currency.get());
    prefill_();
}

PaySheet::~PaySheet()
{
    // Child widgets are destroyed after this body, so cancelling here keeps a late change from
    // reaching a chip or button that is gone.
    for (Subscription& s : subs_)
        s.cancel();
}

// Replaces whatever was typed. With 50 owed in USD and 20 in EUR, choosing EUR puts 20 in the
// field.
void PaySheet::prefill_()
{
    amountText_ = moneyInput(controller_->owed(controller_->currency.get()));
}

void PaySheet::chooseCurrency(const QString& code)
{
    // The currency must change first, because `prefill_` reads it back from the controller; the
    // other way round, the field would get the old currency's balance.
    controller_->currency = code;
    prefill_();
}

// Parses the text and leaves judging the amount to the controller. On a refusal or a failure the
// sheet stays open with its fields as they are, ready for another try.
QCoro::Task<> PaySheet::save()
{
    QPointer<PaySheet> self(this);
    const bool saved = co_await controller_->save(parseMoney(amountText_.get()));
    // The sheet may have been dismissed while the request ran, and then there is nothing left to
    // close.
    if (self && saved)
        AppOverlay::close(this, true);
}

QCoro::Task<bool> showPaySheet(PaySheet::Setup setup)
{
    const std::optional<bool> result = co_await showAppSheet<bool>(new PaySheet(std::move(setup)));
    // A sheet that ends without a result counts as false.
    co_return result.value_or(false);
}
