// The payment sheet: what is owed, a chip per currency when there are several, the amount
// (prefilled with the balance of the chosen currency), the method, a note, and the button that
// records it. Closes with true once the service recorded the payment. The endpoint, the id key,
// the title and the owed label are the caller's, so that every account that takes payments opens
// the same sheet.
#pragma once

#include "core/state/obs.h"
#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "core/state/ui_text.h"
#include "features/debts/account/payment_controller.h"

#include <QList>
#include <QWidget>

#include <vector>

#include <qcoro/qcorotask.h>

class AppButton;
class AppTextField;
class ChoiceChip;
class PayMethodPicker;

class PaySheet : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        PaymentController::Account account;
        TextKey title{"debts.receive"};
        TextKey owesLabel{"debts.owes"};
    };

    explicit PaySheet(Setup setup, QWidget* parent = nullptr);
    ~PaySheet() override;

    PaymentController& controller() const { return *controller_.get(); }
    AppTextField* amountField() const { return amount_; }
    AppTextField* noteField() const { return note_; }
    const QList<ChoiceChip*>& currencyChips() const { return chips_; }
    PayMethodPicker* methods() const { return methods_; }
    AppButton* saveButton() const { return save_; }
    // The amount field's text.
    Obs<QString>& amountText() { return amountText_; }

    void chooseCurrency(const QString& code);
    QCoro::Task<> save();

private:
    void prefill_();

    OwnedController<PaymentController> controller_;
    Obs<QString> amountText_;
    QList<ChoiceChip*> chips_;
    AppTextField* amount_ = nullptr;
    AppTextField* note_ = nullptr;
    PayMethodPicker* methods_ = nullptr;
    AppButton* save_ = nullptr;
    std::vector<Subscription> subs_;
};

// Opens the sheet; true once a payment was recorded.
QCoro::Task<bool> showPaySheet(PaySheet::Setup setup);
