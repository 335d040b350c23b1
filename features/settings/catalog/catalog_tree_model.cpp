/*
 * Keeps the rows and a parallel list of looks: setRows and invalidatePrepared empty the list, look
 * fills one slot when its row is first asked for, and data serves that look to views.
 */
#include "features/settings/catalog/catalog_tree_model.h"

CatalogTreeModel::CatalogTreeModel(QObject* parent) : QAbstractListModel(parent) {}

void CatalogTreeModel::setRows(const CatalogAnswer* answer, QList<CatalogTree::Row> rows)
{
    beginResetModel();
    answer_ = answer;
    rows_ = std::move(rows);
    looks_.assign(size_t(rows_.size()), std::nullopt);
    endResetModel();
}

void CatalogTreeModel::invalidatePrepared()
{
    looks_.assign(size_t(rows_.size()), std::nullopt);
    if (!rows_.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(rows_.size()) - 1));
}

// The reference points into looks_, so use it before the next setRows or invalidatePrepared. Needs
// a valid row and an answer.
const NodeLook& CatalogTreeModel::look(int i) const
{
    std::optional<NodeLook>& l = looks_[size_t(i)];
    if (!l)
        l = NodeLook::of(*answer_, rows_[i]);
    return *l;
}

int CatalogTreeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant CatalogTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size() || role != Qt::UserRole || !answer_)
        return {};
    return QVariant::fromValue(look(index.row()));
}
