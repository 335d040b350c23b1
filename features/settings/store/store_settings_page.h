// "/settings/store": the shop's details. A header card with the logo (tap to pick a new one),
// the loaded name and the public page button; the contact card (name, phone, e-mail); the
// location and currency card (country, city, address, currency); the Save bar under the page.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "features/settings/store/store_settings_controller.h"
#include "ui/kit/layout/page_scaffold.h"

class AnswerStack;
class AppButton;
class AppTextField;
class PickerField;
class TextButton;
class TextLine;
class LogoSquare;

class StoreSettingsPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 760;

    explicit StoreSettingsPage(QWidget* parent = nullptr);
    ~StoreSettingsPage() override;

    StoreSettingsController* controller() const { return controller_.get(); }

    // Parts, for tests; null until the first load went through.
    AppTextField* field(const QString& name) const;
    PickerField* countryField() const { return country_; }
    PickerField* currencyField() const { return currency_; }
    TextLine* headerName() const { return headerName_; }
    TextButton* publicPageButton() const { return publicPage_; }
    QWidget* logoSquare() const;
    AppButton* saveButton() const { return save_; }
    bool skeletonShown() const;
    bool errorShown() const;

private:
    void show_();
    QWidget* form_();
    QWidget* header_();
    QWidget* contact_();
    QWidget* location_();
    void syncHeader_();
    void syncPickers_();
    void syncSaving_();
    QCoro::Task<> pickCountry_();
    QCoro::Task<> pickCurrency_();

    OwnedController<StoreSettingsController> controller_;
    AnswerStack* stack_ = nullptr;
    QWidget* content_ = nullptr;
    bool built_ = false;
    QHash<QString, AppTextField*> fields_;
    PickerField* country_ = nullptr;
    PickerField* currency_ = nullptr;
    TextLine* headerName_ = nullptr;
    TextButton* publicPage_ = nullptr;
    LogoSquare* logo_ = nullptr;
    AppButton* save_ = nullptr;
    Subscription dataSub_;
    Subscription errorSub_;
    Subscription savingSub_;
    Subscription countrySub_;
    Subscription currencySub_;
    Subscription logoSub_;
    Subscription nameErrorSub_;
};
