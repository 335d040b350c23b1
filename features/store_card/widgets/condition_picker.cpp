/*
 * Two chips show one shared string and write to it. A tap only sets the value; the listener then
 * brings it to show_, so a change made elsewhere in the form marks the chips by the same path.
 */
#include "features/store_card/widgets/condition_picker.h"

#include "features/store_card/store_card.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ConditionPicker::ConditionPicker(Obs<QString>& value, QWidget* parent)
    : QWidget(parent),
      value_(value),
      new_(new ChoiceChip(TextKey("prod.cond_new"))),
      used_(new ChoiceChip(TextKey("prod.cond_used")))
{
    setObjectName(QStringLiteral("conditionPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(
        new TextLine(TextKey("prod.condition"), AppTextStyles::font(TextRole::note, QFont::Bold), AppColors::muted));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (auto [chip, v] : {std::pair{new_, kNew}, std::pair{used_, kUsed}}) {
        chip->setObjectName(QStringLiteral("condition_") + v);
        // Uses value_ by reference, so the form's value must outlive this widget.
        connect(chip, &ChoiceChip::tapped, this, [this, v] { value_.set(v); });
        row->addWidget(chip);
    }
    row->addStretch(1);
    column->addLayout(row);
    // Marks the value the form opens with; the listener below takes care of later ones.
    show_(value_.get());
    sub_ = value_.listen([this](const QString& v) { show_(v); });
}

void ConditionPicker::show_(const QString& value)
{
    // A value that is neither "new" nor "used", such as an empty one, leaves both chips
    // unselected.
    new_->setSelected(value == kNew);
    used_->setSelected(value == kUsed);
}

QWidget* conditionPicker(Obs<QString>& value)
{
    return new ConditionPicker(value);
}
