/*
 * Works out the page's tree as plain data. `shown` picks the devices that pass the search, `rows`
 * flattens them into the list of rows in screen order, and `menu` lists what can be done with an
 * item. `rows` asks a callback what is open, so it knows nothing of the search or of the rows
 * opened by hand; `isOpen` holds that rule.
 */
#include "features/settings/catalog/catalog_tree.h"

namespace CatalogTree {

bool passes(const CatalogDevice& device, const QString& query)
{
    if (query.isEmpty())
        return true;
    // Names were lower-cased when read, so lowering the query makes the match ignore case. It
    // isn't trimmed here: a lone space would match just the names with a space in them.
    const QString q = query.toLower();
    if (device.lowerName.contains(q))
        return true;
    for (const CatalogBrand& brand : device.brands) {
        if (brand.lowerName.contains(q))
            return true;
        for (const CatalogModel& model : brand.models) {
            if (model.lowerName.contains(q))
                return true;
        }
    }
    return false;
}

QList<int> shown(const QList<CatalogDevice>& devices, const QString& query)
{
    QList<int> out;
    for (int i = 0; i < devices.size(); ++i) {
        if (passes(devices[i], query))
            out.append(i);
    }
    return out;
}

bool isOpen(int key, const QSet<int>& opened, const QString& query)
{
    // A search opens every row without touching `opened`, so clearing it brings back the rows
    // opened by hand.
    return !query.isEmpty() || opened.contains(key);
}

int Row::depth() const
{
    switch (kind) {
    case Kind::device:
        return 0;
    case Kind::brand:
    // An action row stands level with the items it adds to: this one with the brands,
    // `brandActions` with the models.
    case Kind::deviceActions:
        return 1;
    case Kind::model:
    case Kind::brandActions:
        return 2;
    }
    return 0;
}

QList<Row> rows(const QList<CatalogDevice>& devices, const QList<int>& shownDevices, const Expanded& expanded)
{
    QList<Row> out;
    int card = 0;
    // `d` indexes the full list while `card` counts shown devices: for [0, 2] the rows carry
    // device 0 with card 0, then device 2 with card 1. An open device with one open brand of two
    // models gives six rows: device, brand, model, model, brandActions, deviceActions.
    for (int d : shownDevices) {
        const CatalogDevice& device = devices[d];
        out.append(Row{Row::Kind::device, d, -1, -1, card});
        if (expanded(Row::Kind::device, device.key)) {
            for (int b = 0; b < device.brands.size(); ++b) {
                const CatalogBrand& brand = device.brands[b];
                out.append(Row{Row::Kind::brand, d, b, -1, card});
                // A closed brand gets no action row either.
                if (!expanded(Row::Kind::brand, brand.key))
                    continue;
                for (int m = 0; m < brand.models.size(); ++m)
                    out.append(Row{Row::Kind::model, d, b, m, card});
                out.append(Row{Row::Kind::brandActions, d, b, -1, card});
            }
            out.append(Row{Row::Kind::deviceActions, d, -1, -1, card});
        }
        ++card;
    }
    return out;
}

QList<MenuEntry> menu(CatalogItem::Type type, const CatalogItem& item, bool canDelete)
{
    QList<MenuEntry> out;
    if (type == CatalogItem::Type::device) {
        out.append({QStringLiteral("add_brand"), TextKey("cat.add_brand")});
        out.append({QStringLiteral("import"), TextKey("cat.import")});
    } else if (type == CatalogItem::Type::brand) {
        out.append({QStringLiteral("add_model"), TextKey("cat.add_model")});
    }
    out.append({QStringLiteral("rename"), TextKey("cat.rename")});
    // Any status other than "public", an empty one included, offers "show".
    out.append({QStringLiteral("toggle"), TextKey(item.isPublic() ? "cat.hide" : "cat.show")});
    if (canDelete)
        out.append({QStringLiteral("delete"), TextKey("common.delete"), true});
    return out;
}

} // namespace CatalogTree
