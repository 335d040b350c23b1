// The rows of the catalogue tree as an item model: the rows of the moment (`CatalogTree::rows`)
// and what each paints, prepared when first asked for and kept until the rows or the language
// change. Qt::UserRole gives a row's `NodeLook`.
#pragma once

#include "features/settings/catalog/catalog_node.h"
#include "features/settings/catalog/catalog_tree.h"

#include <QAbstractListModel>

#include <optional>
#include <vector>

class CatalogTreeModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CatalogTreeModel(QObject* parent = nullptr);

    // The answer must outlive the rows (the controller keeps it until the next answer, which
    // comes with new rows).
    void setRows(const CatalogAnswer* answer, QList<CatalogTree::Row> rows);
    // Prepares every row again when next asked (the language changed).
    void invalidatePrepared();

    const QList<CatalogTree::Row>& rows() const { return rows_; }
    const CatalogTree::Row& row(int i) const { return rows_[i]; }
    const NodeLook& look(int i) const;
    const CatalogAnswer* answer() const { return answer_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const CatalogAnswer* answer_ = nullptr;
    QList<CatalogTree::Row> rows_;
    mutable std::vector<std::optional<NodeLook>> looks_;
};
