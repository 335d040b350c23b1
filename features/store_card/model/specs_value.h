// The spec category chosen for a product and the text of each of its fields, as a form holds them
// while it is open. Values of another category's fields are kept when the category changes: they
// are saved along with the new one's.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

struct SpecsValue {
    std::optional<qint64> specCategory;
    QMap<qint64, QString> values;

    // A stored product's values matched by field label to the fields of `categoryId` among
    // `categories`; an unknown category keeps its id with no values.
    static SpecsValue from(std::optional<qint64> categoryId, const QList<Json>& storedSpecs,
                           const QList<Json>& categories);
    // The category as "spec_category" (0 for none), and each value not blank as "field_<id>", trimmed.
    Json toBody() const;

    bool operator==(const SpecsValue&) const = default;
};

// The category of `categories` whose "cat_id" is `id`; null when there is none.
const Json* specCategoryOf(const QList<Json>& categories, std::optional<qint64> id);

// The choices a spec field offers, each trimmed, empty ones left out; none for a free-text field.
QStringList specFieldOptions(const Json& field);
