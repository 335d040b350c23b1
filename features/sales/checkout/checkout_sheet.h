// The checkout over the counter: the cart's lines with their quantities and prices, the discount,
// the customer, the payment method, the cash received (with the change) or the amount paid now
// on account (with what goes on the customer's account), and "Complete sale". It closes with the
// service's reply when the sale is made; a refused or failed sale keeps it open as it was.
#pragma once

#include "core/state/obs.h"
#include "core/state/obs_notifier.h"

#include <QList>
#include <QWidget>

#include <vector>

class AppButton;
class AppTextField;
class MethodBtn;
class PosController;
class QVBoxLayout;
class TextLine;

class CheckoutSheet : public QWidget {
    Q_OBJECT
public:
    explicit CheckoutSheet(PosController& controller, QWidget* parent = nullptr);
    ~CheckoutSheet() override;

    PosController& controller() const { return controller_; }
    AppTextField* discountField() const { return discField_; }
    AppTextField* receivedField() const { return receivedField_; }
    AppTextField* paidNowField() const { return paidNowField_; }
    AppButton* completeButton() const { return complete_; }
    const QList<MethodBtn*>& methodButtons() const { return methods_; }
    QWidget* customerCard() const { return customer_; }
    // The rows of the cart's lines, in cart order.
    QList<QWidget*> lineRows() const;
    // Shown texts, for the checks: the change row (empty when hidden), the account note, the total.
    QString changeText() const;
    QString noteText() const;
    QString totalText() const;

    // The minus and plus of line `index`, as a tap does.
    void stepLine(int index, int by);
    void complete();

private:
    void buildLines_(QVBoxLayout* column);
    void buildSums_(QVBoxLayout* column);
    void buildCustomer_(QVBoxLayout* column);
    void buildMethods_(QVBoxLayout* column);
    void buildPayment_(QVBoxLayout* column);
    QWidget* buildLine_(int index);
    void refreshLines_();
    void refreshSums_();
    void refreshCustomer_();
    void refreshMethod_();
    void refreshPayment_();
    void pickCustomer_();

    PosController& controller_;
    Obs<QString> disc_;
    Obs<QString> received_;
    Obs<QString> paidNow_;
    QVBoxLayout* lines_ = nullptr;
    TextLine* subtotal_ = nullptr;
    TextLine* total_ = nullptr;
    AppTextField* discField_ = nullptr;
    QWidget* customer_ = nullptr;
    TextLine* customerName_ = nullptr;
    TextLine* customerPhone_ = nullptr;
    QWidget* customerClear_ = nullptr;
    QWidget* customerIcon_ = nullptr;
    QList<MethodBtn*> methods_;
    QWidget* cashBox_ = nullptr;
    AppTextField* receivedField_ = nullptr;
    QWidget* changeRow_ = nullptr;
    TextLine* change_ = nullptr;
    QWidget* accountBox_ = nullptr;
    AppTextField* paidNowField_ = nullptr;
    TextLine* note_ = nullptr;
    AppButton* complete_ = nullptr;
    bool completing_ = false;
    std::vector<Subscription> subs_;
};
