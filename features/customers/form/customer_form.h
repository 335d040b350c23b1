// The customer sheet: the title, the name, phone and address fields, and Save, which stays in view
// under the scrolling fields. Closes with the customer's id once saved.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "core/utils/json.h"
#include "features/customers/form/customer_form_controller.h"

#include <QWidget>

#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

class AppButton;
class AppTextField;
class QScrollArea;

class CustomerForm : public QWidget {
    Q_OBJECT
public:
    explicit CustomerForm(std::optional<Json> initial = std::nullopt, QWidget* parent = nullptr);
    ~CustomerForm() override;

    CustomerFormController& controller() const { return *controller_.get(); }
    AppTextField* nameField() const { return name_; }
    AppTextField* phoneField() const { return phone_; }
    AppTextField* addressField() const { return address_; }
    AppButton* saveButton() const { return save_; }

    // What Save and the address field's keyboard action do; nothing while a save runs.
    void submit();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    QWidget* buildTitle_();
    QWidget* buildFields_();
    QWidget* buildSave_();
    void refreshErrors_();

    OwnedController<CustomerFormController> controller_;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    AppTextField* name_ = nullptr;
    AppTextField* phone_ = nullptr;
    AppTextField* address_ = nullptr;
    QWidget* saveBar_ = nullptr;
    AppButton* save_ = nullptr;
    std::vector<Subscription> subs_;
};

// Opens the sheet to add a customer, or to edit `initial`; the id of the customer added or edited,
// none when the sheet is dismissed.
QCoro::Task<std::optional<qint64>> showCustomerForm(std::optional<Json> initial = std::nullopt);
