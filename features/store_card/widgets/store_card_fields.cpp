/*
 * Ties a switch, a row of section chips and an optional price field to values the form owns. Taps
 * and the switch write to those values, and listeners then redraw from them: showExtras_ for what
 * is visible, showSection_ for the marked chip. fillSections_ remakes the chips whenever the
 * metadata changes and ends by running both, so the new chips take up the current state.
 */
#include "features/store_card/widgets/store_card_fields.h"

#include "core/session/session_service.h"
#include "core/utils/json_read.h"
#include "features/store_card/model/products_meta.h"
#include "features/store_card/store_card.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/fields/money_input.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Both values are held by reference and must outlive the widget. oldPrice is used only while the
// field is built and is not kept here.
StoreCardFields::StoreCardFields(Obs<bool>& showPublic, Obs<std::optional<qint64>>& section, Obs<QString>* oldPrice,
                                 QWidget* parent)
    : QWidget(parent), showPublic_(showPublic), section_(section)
{
    setObjectName(QStringLiteral("storeCardFields"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // No spacing here: the section block and the price bring their own top margins of 8 and 14,
    // which vanish with them when they are hidden.
    column->setSpacing(0);
    column->addWidget(switchRow_());
    sections_ = new QWidget;
    auto* sectionsColumn = new QVBoxLayout(sections_);
    sectionsColumn->setContentsMargins(0, 8, 0, 0);
    sectionsColumn->setSpacing(8);
    sectionsColumn->addWidget(
        new TextLine(TextKey("prod.section"), AppTextStyles::font(TextRole::note, QFont::Bold), AppColors::muted));
    auto* flowHost = new QWidget;
    sectionFlow_ = new FlowLayout(8, 8, flowHost);
    sectionFlow_->setContentsMargins(0, 0, 0, 0);
    sectionsColumn->addWidget(flowHost);
    column->addWidget(sections_);
    if (oldPrice)
        column->addWidget(priceField_(*oldPrice));
    // Comes after the widgets are built, because it ends in showExtras_, which uses the switch,
    // the icon and the section block without a null check. A price field added later would stay
    // visible with the switch off until the next change.
    fillSections_();
    // The sections come with the store's metadata, often after the form has opened.
    connect(ProductsMeta::I(), &ProductsMeta::changed, this, &StoreCardFields::fillSections_);
    subs_.push_back(showPublic_.listen([this](bool) { showExtras_(); }));
    subs_.push_back(section_.listen([this](const std::optional<qint64>&) { showSection_(); }));
}

QWidget* StoreCardFields::switchRow_()
{
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    icon_ = new IconLabel(AppIcons::storefront, 22, AppColors::muted);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new TextLine(TextKey("prod.show_public"), AppTextStyles::font(TextRole::titleSmall, QFont::Bold),
                                  AppColors::ink));
    auto* sub = new TextLine(TextKey("prod.show_public_hint"), AppTextStyles::font(TextRole::note), AppColors::muted);
    sub->setMaxLines(2);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    toggle_ = new ToggleSwitch(showPublic_.get());
    toggle_->setObjectName(QStringLiteral("storeShowPublic"));
    // The switch writes the value, and the listener on that value calls showExtras_, which sets
    // the switch again. A change from outside thus moves the switch as well.
    connect(toggle_, &ToggleSwitch::toggled, this, [this](bool on) { showPublic_.set(on); });
    row->addWidget(toggle_, 0, Qt::AlignVCenter);
    return host;
}

QWidget* StoreCardFields::priceField_(Obs<QString>& oldPrice)
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 14, 0, 0);
    price_ = new AppTextField(oldPrice);
    price_->setObjectName(QStringLiteral("storeOriginalPrice"));
    price_->setLabel(TextKey("prod.original_price"));
    price_->setOptional(true);
    price_->setIcon(AppIcons::tag);
    price_->setLtr(true);
    price_->setKeyboardType(KeyboardType::decimal);
    price_->setInputFormatters(moneyFormatters());
    // Without a session there is no currency to show, and the prefix stays empty.
    price_->setPrefixText(SessionService::I() ? SessionService::I()->currency() : QString());
    column->addWidget(price_);
    return host;
}

void StoreCardFields::fillSections_()
{
    clearLayout(sectionFlow_);
    // Emptied together with the layout, so that showSection_ does not meet chips of an earlier
    // fill.
    chips_.clear();
    const auto add = [this](const UiText& label, std::optional<qint64> id) {
        auto* chip = new ChoiceChip(label, ChoiceChip::Kind::choice);
        chip->setObjectName(QStringLiteral("storeSection_") + QString::number(id.value_or(0)));
        // 0 stands for "no section" in the property and in the object name, while section_ itself
        // holds nullopt for it.
        chip->setProperty("section", id.value_or(0));
        connect(chip, &ChoiceChip::tapped, this, [this, id] { section_.set(id); });
        sectionFlow_->addWidget(chip);
        chips_ << chip;
    };
    add(TextKey("prod.section_none"), std::nullopt);
    for (const Json& s : ProductsMeta::I()->sections()) {
        const qint64 id = JsonRead::intv(s, "id");
        // Ids of 0 or less are left out, as 0 already marks the first chip. Ids 4, 0 and 9 give
        // chips with 0, 4 and 9.
        if (id > 0)
            add(UiText(JsonRead::str(s, "name")), id);
    }
    // Both run after the chips are made: the first marks one of them, the second counts them.
    showSection_();
    showExtras_();
}

void StoreCardFields::showSection_()
{
    // A section the store does not have shows as no section.
    bool found = false;
    // Starts at 1, past the "no section" chip that fillSections_ puts first. With chips 0, 4 and
    // 9, a section of 9 marks the last one. A section of 7 matches none, so the first is marked,
    // while section_ keeps its 7 and can match after a later fill.
    for (int i = 1; i < chips_.size(); ++i) {
        const bool on = section_.get() && chips_[i]->property("section").toLongLong() == *section_.get();
        chips_[i]->setSelected(on);
        found = found || on;
    }
    chips_[0]->setSelected(!found);
}

void StoreCardFields::showExtras_()
{
    const bool on = showPublic_.get();
    toggle_->setChecked(on);
    icon_->setColor(on ? AppColors::primary : AppColors::muted);
    // The "no section" chip is counted too, so a size of 1 means the store has no sections to
    // choose from.
    sections_->setVisible(on && chips_.size() > 1);
    // Hides the field's host rather than the field, so that the margin above it goes as well.
    if (price_)
        price_->parentWidget()->setVisible(on);
}

QWidget* storeCardFields(Obs<bool>& showPublic, Obs<std::optional<qint64>>& section, Obs<QString>* oldPrice)
{
    return new StoreCardFields(showPublic, section, oldPrice);
}
