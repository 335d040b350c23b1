// What the catalogue page shows of an answer, worked out without a widget: which devices pass the
// search, which rows are open, the rows of the tree in the order they stand, and each row's menu.
#pragma once

#include "core/state/ui_text.h"
#include "features/settings/catalog/catalog_records.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace CatalogTree {

// Whether a device shows for the search `query` (trimmed): every device for an empty query;
// else one whose name, or a brand's, or a model's, holds the lower-cased query. A device that
// passes is shown whole.
bool passes(const CatalogDevice& device, const QString& query);
// The devices that pass, as indices into `devices`, in answer order.
QList<int> shown(const QList<CatalogDevice>& devices, const QString& query);

// A device or brand row is open while its id is in the set the user opened by hand, or while
// something is searched.
bool isOpen(int key, const QSet<int>& opened, const QString& query);

// One row of the tree as it stands on screen.
struct Row {
    enum class Kind {
        device,
        brand,
        model,
        // Under a device's brands: "Add brand" and "Import brand from catalog".
        deviceActions,
        // Under a brand's models: "Add model".
        brandActions,
    };
    Kind kind = Kind::device;
    // Indices into the answer; -1 where the row has none.
    int device = -1;
    int brand = -1;
    int model = -1;
    // The device's place among the devices shown: its card's entrance.
    int card = 0;

    int depth() const;
    bool operator==(const Row&) const = default;
};

// Whether the children of a device (`Kind::device`, its d_id) or a brand (`Kind::brand`, its
// b_id) stand under it now.
using Expanded = std::function<bool(Row::Kind kind, int key)>;

// Every row of the devices `shownDevices`: each device, and under an expanded one its brands
// (each followed, when expanded, by its models and its "Add model" row) and its action row.
QList<Row> rows(const QList<CatalogDevice>& devices, const QList<int>& shownDevices, const Expanded& expanded);

// A menu entry: its action, its label, and whether it is drawn as a danger.
struct MenuEntry {
    QString action;
    TextKey label;
    bool danger = false;
};

// The menu of an item: the extra entries of its depth first (a device: add_brand, import; a
// brand: add_model), then rename, toggle (hide while public, else show) and, only when the
// answer allows it, delete.
QList<MenuEntry> menu(CatalogItem::Type type, const CatalogItem& item, bool canDelete);

} // namespace CatalogTree
