/*
 * Connects Qt's delegate calls to the page's own tile painting, passing on what the model holds
 * under PreparedRole.
 */
#include "ui/kit/lists/paged_item_delegate.h"

#include "ui/kit/lists/paged_list_model.h"

#include <QPainter>

void PagedItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Saving here keeps a tile's pen, opacity or clip from reaching the next tile.
    painter->save();
    paintTile(*painter, option, index.data(PagedListModel::PreparedRole), index.row());
    painter->restore();
}

QSize PagedItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), tileHeight());
}

int PagedItemDelegate::partAt(const QStyleOptionViewItem&, const QVariant&, const QPoint&) const
{
    return 0;
}
