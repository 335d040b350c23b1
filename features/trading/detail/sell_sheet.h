// The sale of a device: the final price (its sell price to start with), the buyer's name and
// phone, and for "finance" the profit the price gives. It closes with true once inventory_sell
// took the sale.
#pragma once

#include "core/state/obs.h"
#include "core/utils/json.h"
#include "features/trading/model/trading_device_record.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class AppButton;
class AppTextField;
class ProfitBox;
class TradingDetailController;

class SellSheet : public QWidget {
    Q_OBJECT
public:
    SellSheet(const Json& item, TradingDetailController* controller, QWidget* parent = nullptr);
    ~SellSheet() override;

    Obs<QString> price;
    Obs<QString> buyer;
    Obs<QString> phone;

    AppTextField* priceField() const { return priceField_; }
    AppTextField* buyerField() const { return buyerField_; }
    AppTextField* phoneField() const { return phoneField_; }
    // Shown for "finance" only, and hidden while the buy side is in another currency.
    ProfitBox* profitBox() const { return profit_; }
    AppButton* confirmButton() const { return confirm_; }
    bool priceRefused() const { return priceRefused_; }
    bool isBusy() const { return busy_; }

    // The confirm button's action: a price not above 0 is refused under the field; otherwise the
    // sale is sent, and the sheet closes when it was taken.
    void save();

private:
    void refreshProfit_();

    TradingDeviceRecord device_;
    QPointer<TradingDetailController> controller_;
    AppTextField* priceField_;
    AppTextField* buyerField_;
    AppTextField* phoneField_;
    ProfitBox* profit_ = nullptr;
    AppButton* confirm_;
    bool priceRefused_ = false;
    bool busy_ = false;
    Subscription priceSub_;
};

// Opens the sheet over the device; true when it was sold.
QCoro::Task<bool> showSellSheet(Json item, TradingDetailController* controller);
