// The payment taken when a ticket with money open is delivered: what is paid now and how, and
// what stays on the customer's account. Closes with {pay_now, pay_method} or
// {pay_full: 1, pay_method}; sends nothing itself.
#pragma once

#include "core/state/obs.h"
#include "core/utils/json.h"
#include "features/repairs/status/repair_status_flow.h"

#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class AmountRow;
class AppButton;
class AppTextField;
class PayMethodPicker;
class QVBoxLayout;
class TextLine;

class DeliverySheet : public QWidget {
    Q_OBJECT
public:
    explicit DeliverySheet(const Json& repair, QWidget* parent = nullptr);
    ~DeliverySheet() override;

    const DeliveryAmounts& amounts() const { return amounts_; }
    const QString& method() const { return method_; }
    // What the field holds, read with a comma as the decimal point.
    double typed() const;

    AppTextField* amountField() const { return field_; }
    PayMethodPicker* methods() const { return methods_; }
    AmountRow* restRow() const { return rest_; }
    QWidget* note() const { return note_; }
    TextLine* noteText() const { return noteText_; }
    AppButton* deliverButton() const { return deliver_; }
    AppButton* fullButton() const { return full_; }

private:
    void buildPayment_(QVBoxLayout* column);
    void buildRest_(QVBoxLayout* column);
    void buildActions_(QVBoxLayout* column);
    void refresh_();

    DeliveryAmounts amounts_;
    Obs<QString> text_;
    QString method_ = QStringLiteral("cash");
    AppTextField* field_;
    PayMethodPicker* methods_;
    AmountRow* rest_;
    QWidget* note_;
    TextLine* noteText_;
    AppButton* deliver_;
    AppButton* full_;
};

QCoro::Task<std::optional<Json>> showDeliverySheet(Json repair);
