/*
 * Asks for the sale price and the buyer, then sells the device through the controller. The three
 * fields work on the observables price, buyer and phone; price also drives the profit box when
 * there is one. save() checks the price, locks itself with busy_ and runs the sale as a detached
 * coroutine, which closes the sheet with true on success and otherwise leaves it open and unlocked
 * for another try. showSellSheet() opens the sheet and turns that result into a bool.
 */
#include "features/trading/detail/sell_sheet.h"

#include "core/session/session_service.h"
#include "core/utils/detached.h"
#include "features/store_card/store_card.h"
#include "features/trading/detail/trading_detail_controller.h"
#include "features/trading/widgets/profit_box.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/sheet_scroll.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QVBoxLayout>

namespace {

QString storeCurrency()
{
    const SessionService* session = SessionService::I();
    return session ? session->currency() : QString();
}

} // namespace

SellSheet::SellSheet(const Json& item, TradingDetailController* controller, QWidget* parent)
    : QWidget(parent), device_(TradingDeviceRecord::from(item, storeCurrency())), controller_(controller)
{
    setObjectName(QStringLiteral("tradingSellSheet"));
    // The stored sell price is the starting text. It is set before the listener below exists, so
    // refreshProfit_() is first called by hand.
    price.set(moneyInput(device_.sellPrice));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 4, 20, 16);
    column->setSpacing(0);

    auto* title =
        new TextLine(TextKey("trading.sell"), AppTextStyles::font(TextRole::titleMedium, QFont::Bold), AppColors::ink);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto* name = new TextLine(device_.name, AppTextStyles::font(TextRole::note), AppColors::muted);
    name->setAlignment(Qt::AlignHCenter);
    column->addWidget(name);
    column->addSpacing(16);

    priceField_ = new AppTextField(price);
    priceField_->setObjectName(QStringLiteral("tradingSellPrice"));
    priceField_->setLabel(TextKey("trading.sell_price"));
    priceField_->setKeyboardType(KeyboardType::decimal);
    priceField_->setInputFormatters(moneyFormatters());
    priceField_->setLtr(true);
    priceField_->setSuffix(
        new TextLine(storeCurrency(), AppTextStyles::font(TextRole::detail, QFont::DemiBold), AppColors::muted));
    priceField_->setAutofocus(true);
    column->addWidget(priceField_);
    column->addSpacing(14);

    buyerField_ = new AppTextField(buyer);
    buyerField_->setObjectName(QStringLiteral("tradingBuyerName"));
    buyerField_->setLabel(TextKey("trading.buyer_name"));
    buyerField_->setOptional(true);
    column->addWidget(buyerField_);
    column->addSpacing(14);

    phoneField_ = new AppTextField(phone);
    phoneField_->setObjectName(QStringLiteral("tradingBuyerPhone"));
    phoneField_->setLabel(TextKey("trading.buyer_phone"));
    phoneField_->setKeyboardType(KeyboardType::phone);
    phoneField_->setLtr(true);
    phoneField_->setOptional(true);
    column->addWidget(phoneField_);

    const SessionService* session = SessionService::I();
    // profit_ stays null for an account without this right. refreshProfit_() uses it untested, so
    // it may be called only from within this branch.
    if (session && session->can(QStringLiteral("finance"))) {
        column->addSpacing(14);
        profit_ = new ProfitBox(TextKey("trading.profit"), 14);
        column->addWidget(profit_);
        refreshProfit_();
        priceSub_ = price.listen([this](const QString&) { refreshProfit_(); });
    }
    column->addSpacing(18);
    // Taken before the button is added, so it is the button's own index: 9 without the profit box,
    // 11 with it and its spacing.
    const int actions = column->count();
    confirm_ = new AppButton(TextKey("trading.confirm_sale"), [this] { save(); });
    confirm_->setObjectName(QStringLiteral("tradingConfirmSale"));
    confirm_->setIcon(AppIcons::checkBold);
    confirm_->setExpand(true);
    column->addWidget(confirm_);
    // A short window scrolls the fields; the confirm button stays in view.
    scrollAboveActions(column, actions);
}

SellSheet::~SellSheet() = default;

// The price less what the device cost, in the store's currency; nothing when the device is bought
// or priced in another, since the amounts could not be subtracted.
void SellSheet::refreshProfit_()
{
    const QString currency = storeCurrency();
    // Case and outer blanks do not count, so " usd" matches "USD". The buying currency is left to
    // itemProfit().
    if (device_.sellCurrency.trimmed().compare(currency.trimmed(), Qt::CaseInsensitive) != 0) {
        profit_->setVisible(false);
        return;
    }
    // Has the fields of an item, with the typed price in place of the stored one, so that
    // itemProfit() can work on a sale not made yet.
    Json preview = Json::object();
    preview["i_sell_price"] = parseMoney(price.get());
    preview["i_buy_price"] = device_.buyPrice;
    preview["i_repair_cost"] = device_.repairCost;
    preview["i_buy_currency"] = device_.buyCurrency.toStdString();
    preview["i_sell_currency"] = currency.toStdString();
    const std::optional<double> profit = itemProfit(preview, currency);
    profit_->setVisible(profit.has_value());
    if (profit)
        profit_->setAmount(*profit, currency);
}

void SellSheet::save()
{
    if (busy_)
        return;
    const double value = parseMoney(price.get());
    if (value <= 0) {
        // Set at a refused press, and kept until the sheet closes.
        priceRefused_ = true;
        priceField_->setErrorText(UiText(TextKey("val.required")));
        return;
    }
    // Tested before busy_ is set; after it, a return here would leave the button loading for good.
    if (!controller_)
        return;
    busy_ = true;
    confirm_->setLoading(true);
    QPointer<SellSheet> self(this);
    // The lambda captures nothing: its object is gone after this statement, while a coroutine's
    // parameters are copied into its frame and live on through the wait. Both pointers are
    // QPointers because the sheet or the controller can be destroyed meanwhile.
    detached([](QPointer<SellSheet> self, QPointer<TradingDetailController> c, double value, QString buyer,
                QString phone) -> QCoro::Task<> {
        // Made before it is awaited: GCC 12 cannot keep temporaries across the suspension.
        bool sold = false;
        if (c) {
            auto selling = c->sell(value, buyer, phone);
            sold = co_await std::move(selling);
        }
        if (!self)
            co_return;
        self->busy_ = false;
        self->confirm_->setLoading(false);
        if (sold)
            AppOverlay::close(self.data(), true);
    }(self, controller_, value, buyer.get(), phone.get()));
}

QCoro::Task<bool> showSellSheet(Json item, TradingDetailController* controller)
{
    auto shown = showAppSheet<bool>(new SellSheet(item, controller));
    const std::optional<bool> sold = co_await std::move(shown);
    // A sheet closed without a result gives no value, which counts as not sold.
    co_return sold.value_or(false);
}
