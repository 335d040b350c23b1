/*
 * Maps between stored specs, which carry labels, and form values, which are keyed by field id.
 * `from` looks the category up and joins its fields to the stored specs by label; `toBody` writes
 * the ids back out as body keys.
 */
#include "features/store_card/model/specs_value.h"

#include "core/utils/json_read.h"

// Returns a pointer into `categories`, valid only while that list lives unchanged; the first match
// wins.
const Json* specCategoryOf(const QList<Json>& categories, std::optional<qint64> id)
{
    if (!id)
        return nullptr;
    for (const Json& c : categories) {
        if (JsonRead::intv(c, "cat_id") == *id)
            return &c;
    }
    return nullptr;
}

QStringList specFieldOptions(const Json& field)
{
    QStringList out;
    if (!field.is_object() || !field.contains("options") || !field["options"].is_array())
        return out;
    for (const Json& option : field["options"]) {
        const QString text = JsonRead::text(option).trimmed();
        if (!text.isEmpty())
            out << text;
    }
    return out;
}

SpecsValue SpecsValue::from(std::optional<qint64> categoryId, const QList<Json>& storedSpecs,
                            const QList<Json>& categories)
{
    SpecsValue v;
    v.specCategory = categoryId;
    const Json* category = specCategoryOf(categories, categoryId);
    if (!category)
        return v;
    for (const Json& field : JsonRead::listv(*category, "fields")) {
        const QString label = JsonRead::str(field, "field_label");
        for (const Json& spec : storedSpecs) {
            // Labels must match exactly, case included; the first stored spec with the label wins.
            if (JsonRead::str(spec, "label") != label)
                continue;
            v.values.insert(JsonRead::intv(field, "field_id"), JsonRead::str(spec, "value"));
            break;
        }
    }
    return v;
}

Json SpecsValue::toBody() const
{
    Json body = Json::object();
    body["spec_category"] = specCategory.value_or(0);
    // With category 3, field 7 holding " 12 V " and field 9 blank, the body gets "spec_category" 3
    // and "field_7" "12 V", and nothing for field 9.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString text = it.value().trimmed();
        if (!text.isEmpty())
            body["field_" + std::to_string(it.key())] = text.toStdString();
    }
    return body;
}
