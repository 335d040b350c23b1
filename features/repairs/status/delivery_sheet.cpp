/*
 * Shows what a ticket still owes, takes an amount and a payment method, and closes its overlay
 * with the JSON keys that the status request carries on. The arithmetic is in DeliveryAmounts,
 * read once from the ticket, and the widgets only display its results. The field is built on
 * text_, and each change of it runs refresh_, which works out the rest row, the note and the
 * deliver button again. The three build methods must run before the first refresh_, because it
 * writes to widgets they create.
 */
#include "features/repairs/status/delivery_sheet.h"

#include "core/format/fmt.h"
#include "core/utils/bidi.h"
#include "features/repairs/status/amount_row.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/fields/pay_method_picker.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/sheet_scroll.h"
#include "ui/kit/paint/hairline.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kFieldWidth = 130;
constexpr int kMainHeight = 54;
constexpr int kFullHeight = 48;

} // namespace

DeliverySheet::DeliverySheet(const Json& repair, QWidget* parent)
    : QWidget(parent), amounts_(DeliveryAmounts::from(repair))
{
    setObjectName(QStringLiteral("deliverySheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(12);

    auto* title = new TextLine(TextKey("delivery.title"), AppTextStyles::font(TextRole::titleMedium, QFont::Bold),
                               AppColors::ink);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    addTotalAndPaid(column, TextKey("delivery.total"), amounts_.total, TextKey("delivery.paid"), amounts_.paid,
                    amounts_.currency);
    buildPayment_(column);
    buildRest_(column);
    // The count taken here marks where the buttons begin, so every amount row has to be added
    // before it and every button after it.
    const int actions = column->count();
    buildActions_(column);
    // A short window scrolls the amounts; the buttons stay in view.
    scrollAboveActions(column, actions);

    refresh_();
    // The note is built from the amount and the name: set again in a new language.
    onLanguageChange(this, [this] { refresh_(); });
}

// What is paid now, and how.
void DeliverySheet::buildPayment_(QVBoxLayout* column)
{
    auto* payRow = new QHBoxLayout;
    payRow->setSpacing(12);
    payRow->addWidget(new TextLine(TextKey("delivery.pay_now"), AppTextStyles::font(TextRole::message, QFont::DemiBold),
                                   AppColors::ink),
                      1, Qt::AlignVCenter);
    // The leading :: is needed: inside the class, plain amountField finds the getter that takes no
    // arguments.
    field_ = ::amountField(text_, amounts_.currency, kFieldWidth);
    field_->setObjectName(QStringLiteral("payNow"));
    field_->setAutofocus(true);
    payRow->addWidget(field_, 0, Qt::AlignVCenter);
    column->addLayout(payRow);
    connect(field_, &AppTextField::changed, this, [this] { refresh_(); });

    methods_ = new PayMethodPicker(method_);
    // Both buttons read method_ when they close the sheet, so it has to follow each change; the
    // same key is then handed back to the picker.
    connect(methods_, &PayMethodPicker::changed, this, [this](const QString& key) {
        method_ = key;
        methods_->setValue(key);
    });
    column->addWidget(methods_);
}

// What stays on the customer's account, and the note on it.
void DeliverySheet::buildRest_(QVBoxLayout* column)
{
    column->addWidget(new Hairline);
    rest_ = new AmountRow(TextKey("delivery.rest"), AppTextStyles::font(TextRole::titleLarge, QFont::ExtraBold));
    column->addWidget(rest_);

    note_ = new TintPanel(AppColors::warning, 0.10, 0.35);
    auto* noteBox = new QVBoxLayout(note_);
    noteBox->setContentsMargins(12, 10, 12, 10);
    noteText_ = new TextLine(QString(), AppTextStyles::font(TextRole::note), AppColors::warning);
    noteText_->setMaxLines(4);
    noteBox->addWidget(noteText_);
    column->addWidget(note_);
}

void DeliverySheet::buildActions_(QVBoxLayout* column)
{
    // The amount and method are read at the press, not when the button is built. payNow clamps the
    // amount: with 80 remaining and 100 typed, pay_now is 80.
    deliver_ = new AppButton(TextKey("delivery.deliver"),
                             [this] { AppOverlay::close(this, amounts_.payNow(typed(), method_)); });
    deliver_->setObjectName(QStringLiteral("deliver"));
    deliver_->setIcon(AppIcons::checkBold);
    deliver_->setExpand(true);
    deliver_->setFixedHeight(kMainHeight);
    column->addWidget(deliver_);

    // Ignores the typed amount and sends pay_full instead. refresh_ leaves this button alone, so
    // it can be pressed while the deliver button is disabled.
    full_ =
        new AppButton(TextKey("delivery.full"), [this] { AppOverlay::close(this, DeliveryAmounts::payFull(method_)); });
    full_->setObjectName(QStringLiteral("deliverFull"));
    full_->setKind(BtnKind::outline);
    full_->setExpand(true);
    full_->setFixedHeight(kFullHeight);
    column->addWidget(full_);
}

DeliverySheet::~DeliverySheet() = default;

double DeliverySheet::typed() const
{
    return parseMoney(text_.get());
}

// With 100 remaining and 40 typed, the rest is 60: the row turns to the danger colour, the note
// shows, and the deliver button takes its account label. Typing 100 or more brings the rest to 0
// and reverses all three.
void DeliverySheet::refresh_()
{
    const double rest = amounts_.rest(typed());
    const QString restText = Fmt::money(rest, amounts_.currency);
    rest_->setAmount(restText);
    // The rest is already rounded to cents, so a stray fraction such as 0.004 has become 0 and
    // counts as paid here.
    rest_->setAmountColor(rest <= 0 ? AppColors::success : AppColors::danger);
    note_->setVisible(rest > 0);
    noteText_->setText(amounts_.hasClient
                           ? UiText(TextKey("delivery.note", {{QStringLiteral("amount"), restText},
                                                              {QStringLiteral("name"), isolated(amounts_.clientName)}}))
                           : UiText(TextKey("delivery.no_client")));
    deliver_->setLabel(TextKey(rest <= 0 ? "delivery.deliver" : "delivery.deliver_account"));
    // Without a client there is no account to carry the rest, so the button stays disabled until
    // the typed amount covers everything.
    deliver_->setEnabled(amounts_.canDeliver(typed()));
}

QCoro::Task<std::optional<Json>> showDeliverySheet(Json repair)
{
    co_return co_await showAppSheet<Json>(new DeliverySheet(repair));
}
