// The part form: add a part (optionally from a scanned barcode) or edit one. The barcode with its
// scan button, the name and the sell price come first; "More details" opens the opening stock and
// how it was bought (new parts), the cost, category, use, condition, the store card, the SKU, the
// low-stock alert and the photo. Save, or save and print the part's label.
#pragma once

#include "core/state/obs_notifier.h"
#include "core/state/owned_controller.h"
#include "core/utils/json.h"
#include "features/parts/form/part_form_controller.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

class AppButton;
class AppTextField;
class BuyFields;
class ChoiceChip;
class QVariantAnimation;
class QVBoxLayout;
class TextLine;

class PartForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLabelDelayMs = 350;
    // How long "More details" takes to open or close.
    static constexpr int kMoreMs = 160;

    PartForm(std::optional<Json> initial, std::optional<QString> barcode, Json labelSettings,
             QWidget* parent = nullptr);
    ~PartForm() override;

    PartFormController* controller() const { return controller_.get(); }
    AppTextField* barcodeField() const { return barcode_; }
    AppTextField* nameField() const { return name_; }
    AppTextField* priceField() const { return price_; }
    AppTextField* quantityField() const { return quantity_; }
    AppTextField* costField() const { return cost_; }
    AppTextField* thresholdField() const { return threshold_; }
    BuyFields* buyFields() const { return buy_; }
    QWidget* moreBlock() const { return more_; }
    AppButton* saveButton() const { return save_; }

    bool moreOpen() const;
    void setMoreOpen(bool open);
    // How far the chevron has turned from pointing down (0) to pointing up (1).
    qreal moreTurn() const;
    // Saves; with `thenLabel` the label sheet opens for the saved part once the form has closed.
    void save(bool thenLabel = false);

private:
    QWidget* header_();
    QWidget* moreToggle_();
    QWidget* moreBlock_();
    QWidget* chips_(const char* heading, const QStringList& values, const QString& keyPrefix, Obs<QString>& value);
    QWidget* specs_();
    QWidget* photoRow_();
    void showBuy_();
    void showErrors_();
    PartFormController::Amounts amounts_() const;

    OwnedController<PartFormController> controller_;
    Json labelSettings_;
    Obs<QString> priceText_;
    Obs<QString> costText_;
    Obs<QString> originalText_;
    AppTextField* barcode_ = nullptr;
    AppTextField* name_ = nullptr;
    AppTextField* price_ = nullptr;
    AppTextField* quantity_ = nullptr;
    AppTextField* cost_ = nullptr;
    AppTextField* threshold_ = nullptr;
    QWidget* more_ = nullptr;
    QWidget* chevron_ = nullptr;
    QVariantAnimation* moreAnim_ = nullptr;
    bool open_ = false;
    QWidget* buyHost_ = nullptr;
    BuyFields* buy_ = nullptr;
    AppButton* save_ = nullptr;
    AppButton* saveLabel_ = nullptr;
    std::vector<Subscription> subs_;
};
