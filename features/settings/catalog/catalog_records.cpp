/*
 * Turns the catalogue answer into nested records, from the top down: the answer reads its devices,
 * each device its brands, each brand its models. One helper fills the fields that all depths
 * share, and only the name of the id field differs between them.
 */
#include "features/settings/catalog/catalog_records.h"

#include "core/utils/json_read.h"

namespace {

void readItem(CatalogItem& item, const Json& json, const char* idKey)
{
    // Kept as raw Json so it can go back in the form it came. It is null when `json` is no object
    // or lacks the field; the test comes first because a const Json must not be indexed by an
    // absent key.
    item.id = json.is_object() && json.contains(idKey) ? json[idKey] : Json();
    item.key = int(JsonRead::intv(json, idKey));
    item.name = JsonRead::str(json, "name");
    item.lowerName = item.name.toLower();
    item.status = JsonRead::str(json, "status");
}

} // namespace

QString CatalogItem::typeName(Type type)
{
    switch (type) {
    case Type::device:
        return QStringLiteral("device");
    case Type::brand:
        return QStringLiteral("brand");
    case Type::model:
        return QStringLiteral("model");
    }
    // Reached only by a value outside the enum; each named type returns above.
    return {};
}

const char* CatalogItem::idKey(Type type)
{
    switch (type) {
    case Type::device:
        return "d_id";
    case Type::brand:
        return "b_id";
    case Type::model:
        return "m_id";
    }
    return "";
}

CatalogModel CatalogModel::from(const Json& model)
{
    CatalogModel m;
    readItem(m, model, "m_id");
    return m;
}

CatalogBrand CatalogBrand::from(const Json& brand)
{
    CatalogBrand b;
    readItem(b, brand, "b_id");
    for (const Json& m : JsonRead::listv(brand, "models"))
        b.models.append(CatalogModel::from(m));
    return b;
}

CatalogDevice CatalogDevice::from(const Json& device)
{
    CatalogDevice d;
    readItem(d, device, "d_id");
    d.iconUrl = JsonRead::str(device, "icon_url");
    for (const Json& b : JsonRead::listv(device, "brands"))
        d.brands.append(CatalogBrand::from(b));
    return d;
}

CatalogAnswer CatalogAnswer::from(const Json& answer)
{
    CatalogAnswer a;
    for (const Json& d : JsonRead::listv(answer, "data"))
        a.devices.append(CatalogDevice::from(d));
    // Read from the top of the answer, beside "data", not from the items.
    a.canDelete = JsonRead::boolv(answer, "can_delete");
    return a;
}
