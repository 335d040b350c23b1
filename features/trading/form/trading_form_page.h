// "/trading/form": a device bought for resale, new (no argument) or edited (its record). The
// photo, then the device, its specs (when adding), its prices, its place in the public store and
// its seller; the Save bar under them. It closes with the new device's id after adding, with
// true after an edit, and with nothing when left.
#pragma once

#include "core/state/obs.h"
#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "core/utils/json.h"
#include "features/trading/form/trading_form_controller.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/theme/tv_icon.h"

#include <QList>
#include <QMap>

#include <map>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

class AppButton;
class AppTextField;
class ChoiceChip;
class FormPhoto;
class ProfitBox;
class QVBoxLayout;

class TradingFormPage : public PageScaffold {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 760;

    explicit TradingFormPage(const Json& args = nullptr, QWidget* parent = nullptr);
    ~TradingFormPage() override;

    TradingFormController& controller() const { return *controller_.get(); }
    AppButton* saveButton() const { return save_; }
    FormPhoto* photo() const { return photo_; }
    AppTextField* field(const QString& key) const { return fields_.value(key); }
    ChoiceChip* conditionChip(const QString& value) const { return conditions_.value(value); }
    ChoiceChip* gradeChip(const QString& value) const { return grades_.value(value); }
    ChoiceChip* specChip(const QString& catId) const { return specChips_.value(catId); }
    QWidget* gradeRow() const { return gradeRow_; }
    QWidget* specsSection() const { return specs_; }
    ProfitBox* profitBox() const { return profit_; }
    // Whether the purchase price, the repair cost and the expected profit are shown.
    bool buyShown() const;

    // The Save bar's action.
    QCoro::Task<> save();
    // The photo area's action.
    QCoro::Task<> pickPhoto();

private:
    QWidget* section_(const UiText& title, TvIcon icon, QWidget* content);
    AppTextField* text_(const QString& key, Obs<QString>& value, const char* label);
    QWidget* buildDevice_();
    QWidget* buildSpecs_();
    QWidget* buildPricing_();
    QWidget* buildStore_();
    QWidget* buildSeller_();
    void refreshChips_();
    void refreshSpecFields_();
    void refreshProfit_();
    void refreshErrors_();

    OwnedController<TradingFormController> controller_;
    AppButton* save_ = nullptr;
    FormPhoto* photo_ = nullptr;
    ProfitBox* profit_ = nullptr;
    QWidget* gradeRow_ = nullptr;
    QWidget* specs_ = nullptr;
    QVBoxLayout* specFields_ = nullptr;
    QMap<QString, AppTextField*> fields_;
    QMap<QString, ChoiceChip*> conditions_;
    QMap<QString, ChoiceChip*> grades_;
    QMap<QString, ChoiceChip*> specChips_;
    // The texts of the spec fields without choices, by field id.
    std::map<qint64, std::unique_ptr<Obs<QString>>> specTexts_;
    std::vector<Subscription> subs_;
};
