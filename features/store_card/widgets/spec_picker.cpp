#include "features/store_card/widgets/spec_picker.h"

#include "core/utils/json_read.h"
#include "features/store_card/model/products_meta.h"
#include "features/store_card/store_card.h"
#include "features/store_card/widgets/spec_field.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/layout/clear_layout.h"
#include "ui/kit/layout/flow_layout.h"

#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {
constexpr int kFieldGap = 14;
} // namespace

SpecPicker::SpecPicker(Obs<SpecsValue>& value, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), value_(value), onChanged_(std::move(onChanged))
{
    setObjectName(QStringLiteral("specPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kFieldGap);
    auto* chipsHost = new QWidget;
    chipFlow_ = new FlowLayout(8, 8, chipsHost);
    chipFlow_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(chipsHost);
    // A widget of their own, so that fields added later ask their parents for room.
    auto* fieldsHost = new QWidget;
    fieldColumn_ = new QVBoxLayout(fieldsHost);
    fieldColumn_->setContentsMargins(0, 0, 0, 0);
    fieldColumn_->setSpacing(kFieldGap);
    column->addWidget(fieldsHost);
    build_();
    // The categories come with the store's metadata, often after the form has opened.
    connect(ProductsMeta::I(), &ProductsMeta::changed, this, &SpecPicker::build_);
    valueSub_ = value_.listen([this](const SpecsValue&) { showChosen_(); });
}

void SpecPicker::build_()
{
    const QList<Json>& categories = ProductsMeta::I()->specs();
    setVisible(!categories.isEmpty());
    clearLayout(chipFlow_);
    chips_.clear();
    chipIds_.clear();
    const auto add = [this](const UiText& label, std::optional<qint64> id, const QString& name) {
        auto* chip = new ChoiceChip(label, ChoiceChip::Kind::choice);
        chip->setObjectName(name);
        connect(chip, &ChoiceChip::tapped, this, [this, id] {
            // The chosen chip again keeps its category: a category is left only for another one.
            value_.update([id](SpecsValue& v) { v.specCategory = id; });
            if (onChanged_)
                onChanged_();
        });
        chipFlow_->addWidget(chip);
        chips_ << chip;
        chipIds_ << id.value_or(kNone);
    };
    add(TextKey("prod.specs_none"), std::nullopt, QStringLiteral("specNone"));
    for (const Json& c : categories)
        add(UiText(JsonRead::str(c, "cat_name")), JsonRead::intv(c, "cat_id"),
            QStringLiteral("specCategory_") + JsonRead::str(c, "cat_id"));
    shown_ = kUnbuilt;
    buildFields_(specCategoryOf(categories, value_.get().specCategory));
    showChosen_();
}

void SpecPicker::showChosen_()
{
    const Json* current = specCategoryOf(ProductsMeta::I()->specs(), value_.get().specCategory);
    const qint64 id = current ? JsonRead::intv(*current, "cat_id") : kNone;
    for (int i = 0; i < chips_.size(); ++i)
        chips_[i]->setSelected(chipIds_[i] == id);
    if (id != shown_)
        buildFields_(current);
}

void SpecPicker::buildFields_(const Json* category)
{
    clearLayout(fieldColumn_);
    fields_.clear();
    shown_ = category ? JsonRead::intv(*category, "cat_id") : kNone;
    for (const Json& field : category ? JsonRead::listv(*category, "fields") : QList<Json>()) {
        const qint64 fieldId = JsonRead::intv(field, "field_id");
        // The field is told its own value back once it exists, so that its chips show the choice.
        auto made = std::make_shared<QPointer<SpecField>>();
        auto* view =
            new SpecField(field, value_.get().values.value(fieldId), [this, fieldId, made](const QString& text) {
                value_.update([fieldId, &text](SpecsValue& v) { v.values.insert(fieldId, text); });
                if (*made)
                    (*made)->setValue(text);
                if (onChanged_)
                    onChanged_();
            });
        *made = view;
        view->setObjectName(QStringLiteral("spec_") + JsonRead::str(field, "field_id"));
        fieldColumn_->addWidget(view);
        fields_ << view;
    }
    fieldColumn_->parentWidget()->setVisible(!fields_.isEmpty());
    // Shown now rather than on the next turn, so that the sheet around them counts them when it
    // is laid out again for the new fields.
    if (fieldColumn_->parentWidget()->isVisible()) {
        for (SpecField* f : fields_)
            f->show();
    }
    updateGeometry();
}

QWidget* specPicker(Obs<SpecsValue>& value, std::function<void()> onChanged)
{
    return new SpecPicker(value, std::move(onChanged));
}
