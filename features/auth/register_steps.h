// The three step views of the registration page: account, store and review. Each shows the
// controller's state and forwards the user's input to it.
#pragma once

#include "core/state/obs_notifier.h"

#include <QList>
#include <QWidget>

#include <vector>

class AppTextField;
class PickerField;
class RegisterController;
class StrengthBar;
class TextLine;
class TypeGrid;

class AccountStep : public QWidget {
    Q_OBJECT
public:
    explicit AccountStep(RegisterController* c, QWidget* parent = nullptr);
    AppTextField* nameField() const { return name_; }
    AppTextField* emailField() const { return email_; }
    AppTextField* passwordField() const { return password_; }
    StrengthBar* strengthBar() const { return bar_; }

private:
    void showErrors_();
    RegisterController* c_;
    AppTextField* name_;
    AppTextField* email_;
    AppTextField* password_;
    StrengthBar* bar_;
    std::vector<Subscription> subs_;
};

class StoreStep : public QWidget {
    Q_OBJECT
public:
    explicit StoreStep(RegisterController* c, QWidget* parent = nullptr);
    // The form once the options are in; null while they load or failed.
    QWidget* form() const { return form_; }
    AppTextField* storeNameField() const { return storeName_; }
    AppTextField* phoneField() const { return phone_; }
    PickerField* countryField() const { return country_; }
    PickerField* currencyField() const { return currency_; }
    TypeGrid* typeGrid() const { return grid_; }
    TextLine* typeError() const { return typeError_; }

private:
    void rebuild_();
    void showChoices_();
    void showErrors_();

    RegisterController* c_;
    QWidget* body_ = nullptr;
    QWidget* form_ = nullptr;
    AppTextField* storeName_ = nullptr;
    AppTextField* city_ = nullptr;
    AppTextField* phone_ = nullptr;
    PickerField* country_ = nullptr;
    PickerField* currency_ = nullptr;
    TypeGrid* grid_ = nullptr;
    TextLine* typeError_ = nullptr;
    std::vector<Subscription> subs_;
};

class ReviewStep : public QWidget {
    Q_OBJECT
public:
    explicit ReviewStep(RegisterController* c, QWidget* parent = nullptr);
    // The value texts of the rows, in order.
    QStringList values() const;

private:
    QList<TextLine*> values_;
};
