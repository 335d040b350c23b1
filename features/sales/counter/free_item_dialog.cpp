/*
 * Builds the small form for an uncatalogued item and hands back what was typed as the dialog's
 * result. The two fields are built on the observables `name_` and `price_`, and `item()` reads
 * those rather than the widgets. Add closes the overlay with an `item()` value, while Cancel
 * closes it with none, so the caller of `askFreeItem()` gets an empty optional.
 */
#include "features/sales/counter/free_item_dialog.h"

#include "features/sales/widgets/line_price.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 24;

} // namespace

FreeItemDialog::FreeItemDialog(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("freeItemDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, 18);
    column->setSpacing(12);
    column->addWidget(
        new TextLine(TextKey("pos.free_item"), AppTextStyles::font(TextRole::headlineSmall), AppColors::ink, this));
    nameField_ = new AppTextField(name_, this);
    nameField_->setObjectName(QStringLiteral("freeName"));
    nameField_->setLabel(TextKey("pos.free_name"));
    nameField_->setAutofocus(true);
    column->addWidget(nameField_);
    priceField_ = new AppTextField(price_, this);
    priceField_->setObjectName(QStringLiteral("freePrice"));
    priceField_->setLabel(TextKey("parts.price"));
    priceField_->setLtr(true);
    priceField_->setKeyboardType(KeyboardType::decimal);
    priceField_->setInputFormatters(moneyFormatters());
    priceField_->setSuffix(makeCurrencySuffix());
    column->addWidget(priceField_);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    auto* cancel = new TextButton(TextKey("common.cancel"), AppColors::primary, this);
    connect(cancel, &QAbstractButton::clicked, this, [this] { AppOverlay::close(this); });
    actions->addWidget(cancel);
    // The result is taken at the moment of the click. It travels as a `std::any` holding a
    // `FreeItem`, the type `askFreeItem()` names when it shows the dialog, so the two must change
    // together. A blank name is not refused here: `PosPage::freeItem` drops it.
    auto* add = new AppButton(
        TextKey("pos.add_to_cart"), [this] { AppOverlay::close(this, std::any(item())); }, this);
    add->setObjectName(QStringLiteral("freeAdd"));
    add->setKind(BtnKind::primary);
    add->setSmall(true);
    add->setIcon(AppIcons::plusBold);
    add_ = add;
    actions->addWidget(add);
    column->addLayout(actions);
}

FreeItem FreeItemDialog::item() const
{
    return FreeItem{name_.get(), parseMoney(price_.get())};
}

QCoro::Task<std::optional<FreeItem>> askFreeItem()
{
    co_return co_await showAppDialog<FreeItem>(new FreeItemDialog);
}
