// The shop's catalogue as "categories_list" answers it: device types, the brands under each, the
// models under each brand, and whether every item may be deleted. Made once from the answer;
// the tree, its filter and its menus read these records, never the answer.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>

// What an item of any depth has.
struct CatalogItem {
    enum class Type {
        device,
        brand,
        model
    };

    // The id as it arrived (a number or a text): what a rename, a toggle or a delete sends back.
    Json id;
    // The same id read as an integer: the key of the open rows.
    int key = 0;
    QString name;
    // Lower-cased once, for the filter.
    QString lowerName;
    // As it arrived; empty when the item has none.
    QString status;

    // Shown in the repair form.
    bool isPublic() const { return status == QLatin1String("public"); }

    // "device", "brand" or "model", as the service names the type.
    static QString typeName(Type type);
    // "d_id", "b_id" or "m_id".
    static const char* idKey(Type type);
};

struct CatalogModel : CatalogItem {
    static CatalogModel from(const Json& model);
};

struct CatalogBrand : CatalogItem {
    QList<CatalogModel> models;

    static CatalogBrand from(const Json& brand);
};

struct CatalogDevice : CatalogItem {
    // The address of the device's picture; empty for none.
    QString iconUrl;
    QList<CatalogBrand> brands;

    static CatalogDevice from(const Json& device);
};

struct CatalogAnswer {
    QList<CatalogDevice> devices;
    // One flag for the whole page: every menu offers Delete.
    bool canDelete = false;

    static CatalogAnswer from(const Json& answer);
};
