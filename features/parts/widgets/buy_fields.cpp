/*
 * Lets the user pick how stock was booked and, for a purchase, from which supplier. A tap goes to
 * chooseMode or chooseSupplier, which stores the choice, updates the selected chip and then tells
 * the owner. The supplier chips are drawn from a shared list and rebuilt when that list changes. A
 * chip carries its own identity, a mode in its object name and a supplier in its "supplier"
 * property, where 0 stands for no supplier.
 */
#include "features/parts/widgets/buy_fields.h"

#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/parts/model/buy_mode.h"
#include "features/parts/model/supplier_list.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kChipGap = 8;

TvIcon modeIcon(const QString& mode)
{
    if (mode == QLatin1String("cash"))
        return AppIcons::money;
    if (mode == QLatin1String("card"))
        return AppIcons::creditCard;
    if (mode == QLatin1String("transfer"))
        return AppIcons::bank;
    if (mode == QLatin1String("account"))
        return AppIcons::truck;
    // The fallback for a mode without an icon of its own above.
    return AppIcons::package;
}

QWidget* flowOf(const QList<ChoiceChip*>& chips)
{
    auto* host = new QWidget;
    auto* flow = new FlowLayout(kChipGap, kChipGap, host);
    flow->setContentsMargins(0, 0, 0, 0);
    for (ChoiceChip* chip : chips)
        flow->addWidget(chip);
    return host;
}

} // namespace

// A mode that BuyMode::all() does not list becomes kNone. The first state is drawn without calling
// the owner back; the callbacks run from chooseMode() and chooseSupplier().
BuyFields::BuyFields(QString mode, std::optional<qint64> supplier, std::function<void(const QString&)> onMode,
                     std::function<void(std::optional<qint64>)> onSupplier, QWidget* parent)
    : QWidget(parent),
      mode_(BuyMode::all().contains(mode) ? mode : BuyMode::kNone),
      supplier_(supplier),
      onMode_(std::move(onMode)),
      onSupplier_(std::move(onSupplier))
{
    setObjectName(QStringLiteral("buyFields"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(10);
    column->addWidget(
        new TextLine(TextKey("buy.title"), AppTextStyles::font(TextRole::titleSmall, QFont::Bold), AppColors::ink));
    for (const QString& m : BuyMode::all()) {
        auto* chip = new ChoiceChip(TextKey(QStringLiteral("buy.") + m), ChoiceChip::Kind::choice);
        chip->setObjectName(QStringLiteral("buy_") + m);
        chip->setIcon(modeIcon(m));
        // The mode is captured by value, as the loop's reference does not outlive the loop.
        connect(chip, &ChoiceChip::tapped, this, [this, m] { chooseMode(m); });
        modeChips_ << chip;
    }
    column->addWidget(flowOf(modeChips_));

    supplierBox_ = new QWidget;
    auto* box = new QVBoxLayout(supplierBox_);
    box->setContentsMargins(0, 4, 0, 0);
    box->setSpacing(8);
    box->addWidget(
        new TextLine(TextKey("buy.supplier"), AppTextStyles::font(TextRole::note, QFont::Bold), AppColors::muted));
    supplierFlow_ = new QWidget;
    new FlowLayout(kChipGap, kChipGap, supplierFlow_);
    supplierFlow_->layout()->setContentsMargins(0, 0, 0, 0);
    box->addWidget(supplierFlow_);
    hint_ = new TextLine(QString(), AppTextStyles::font(TextRole::note), AppColors::muted);
    hint_->setMaxLines(3);
    box->addWidget(hint_);
    column->addWidget(supplierBox_);

    SupplierList* list = SupplierList::I();
    // Subscribed before the load starts, so that its result is not missed. The direct call of
    // showSuppliers_() below draws what the list already holds, and at least the "no supplier"
    // chip.
    suppliersSub_ = list->suppliers.listen([this](const QList<Json>&) { showSuppliers_(); });
    detached(list->load());
    showSuppliers_();
    showMode_();
}

BuyFields::~BuyFields() = default;

// The name must match the one set in the constructor, "buy_" and the mode. An unknown mode gives
// null.
ChoiceChip* BuyFields::modeChip(const QString& mode) const
{
    for (ChoiceChip* chip : modeChips_) {
        if (chip->objectName() == QStringLiteral("buy_") + mode)
            return chip;
    }
    return nullptr;
}

void BuyFields::chooseMode(const QString& mode)
{
    // Remembered on every tap, the chosen one's too: the next form starts from it.
    BuyMode::remember(mode);
    mode_ = mode;
    showMode_();
    if (onMode_)
        onMode_(mode);
}

// An empty choice is compared as 0, the id of the "no supplier" chip, so that chip lights up for
// it. With supplier 7, the chip holding 7 is selected and the others are cleared.
void BuyFields::chooseSupplier(std::optional<qint64> supplier)
{
    supplier_ = supplier;
    for (ChoiceChip* chip : supplierChips_)
        chip->setSelected(chip->property("supplier").toLongLong() == supplier_.value_or(0));
    if (onSupplier_)
        onSupplier_(supplier);
}

void BuyFields::showMode_()
{
    for (ChoiceChip* chip : modeChips_)
        chip->setSelected(chip->objectName() == QStringLiteral("buy_") + mode_);
    // Hiding the box leaves supplier_ untouched, so the earlier choice is still there when the
    // user returns to a purchase mode.
    supplierBox_->setVisible(mode_ != BuyMode::kNone);
    hint_->setText(TextKey(mode_ == QLatin1String("account") ? "buy.hint_account" : "buy.hint_drawer"));
}

// The chip list is emptied together with the layout, as its pointers refer to the chips just taken
// out. The new chips take their selected state from supplier_, so a reload keeps the choice
// visible.
void BuyFields::showSuppliers_()
{
    clearLayout(supplierFlow_->layout());
    supplierChips_.clear();
    const auto add = [this](const UiText& label, qint64 id) {
        auto* chip = new ChoiceChip(label, ChoiceChip::Kind::choice);
        chip->setProperty("supplier", id);
        chip->setSelected(id == supplier_.value_or(0));
        connect(chip, &ChoiceChip::tapped, this,
                [this, id] { chooseSupplier(id > 0 ? std::optional<qint64>(id) : std::nullopt); });
        supplierFlow_->layout()->addWidget(chip);
        supplierChips_ << chip;
    };
    add(TextKey("buy.no_supplier"), 0);
    for (const Json& s : SupplierList::I()->suppliers.get()) {
        // Entries without a positive id are skipped: 0 already means no supplier, and a tap on
        // such a chip would clear the choice.
        const qint64 id = JsonRead::intv(s, "id");
        if (id > 0)
            add(UiText(JsonRead::str(s, "name")), id);
    }
}

void BuyFields::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppColors::border.color(), 1));
    p.setBrush(Qt::NoBrush);
    // A 1 pixel line is centred on its path, so half a pixel of inset keeps it inside. At a width
    // of 100 the path runs from 0.5 to 99.5 and the line covers 0 to 100.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}
