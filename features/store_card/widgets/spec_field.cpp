/*
 * Builds one input from a field's description: chips if it lists options, else a text field. Both
 * report through onChanged_, but a tapped chip is not marked here: the mark moves when the owner
 * hands the value back through setValue. Typed text is stored in value_ at once and then reported.
 */
#include "features/store_card/widgets/spec_field.h"

#include "core/utils/json_read.h"
#include "features/store_card/model/specs_value.h"
#include "features/store_card/spec_icon.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/layout/flow_layout.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kIconSize = 17;
} // namespace

SpecField::SpecField(const Json& field, const QString& value, std::function<void(const QString&)> onChanged,
                     QWidget* parent)
    : QWidget(parent), options_(specFieldOptions(field)), value_(value), onChanged_(std::move(onChanged))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(options_.isEmpty() ? freeText_(field) : choices_(field));
}

QWidget* SpecField::choices_(const Json& field)
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new IconLabel(specIcon(JsonRead::str(field, "field_icon")), kIconSize, AppColors::primary));
    header->addWidget(new TextLine(UiText(JsonRead::str(field, "field_label")),
                                   AppTextStyles::font(TextRole::titleSmall, QFont::Bold), AppColors::ink),
                      1);
    column->addLayout(header);
    auto* flowHost = new QWidget;
    auto* flow = new FlowLayout(8, 8, flowHost);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& option : options_) {
        auto* chip = new ChoiceChip(UiText(option), ChoiceChip::Kind::choice);
        // value_ is read at the time of the tap. With "128" chosen, a tap on "256" reports "256"
        // and a tap on "128" reports an empty string.
        connect(chip, &ChoiceChip::tapped, this, [this, option] {
            // The chosen chip again takes the choice back.
            if (onChanged_)
                onChanged_(option == value_ ? QString() : option);
        });
        flow->addWidget(chip);
        // Kept in the order of options_, since setValue pairs chip and option by index.
        chips_ << chip;
    }
    column->addWidget(flowHost);
    // Has to follow the loop: before it there are no chips to mark.
    setValue(value_);
    return host;
}

QWidget* SpecField::freeText_(const Json& field)
{
    // Filled before the listener is attached, so the starting value is not reported as a change.
    ctl_.set(value_);
    text_ = new AppTextField(ctl_);
    text_->setLabel(UiText(JsonRead::str(field, "field_label")));
    text_->setIcon(specIcon(JsonRead::str(field, "field_icon")));
    text_->setOptional(true);
    typed_ = ctl_.listen([this](const QString& text) {
        value_ = text;
        if (onChanged_)
            onChanged_(text);
    });
    return text_;
}

void SpecField::setValue(const QString& value)
{
    value_ = value;
    // For a text field chips_ is empty, so an owner may call this from within onChanged_ without
    // changing the text again. A value that matches no option leaves all chips unselected.
    for (int i = 0; i < chips_.size(); ++i)
        chips_[i]->setSelected(options_[i] == value);
}
