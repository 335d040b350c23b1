// What a list page gives PagedListView to show its rows: `prepare` turns a row record into
// what the tile paints (texts, colours, the status chip) once per row; `paintTile` paints it.
// Every tile of a list has the same height.
#pragma once

#include "core/utils/json.h"

#include <QAbstractItemDelegate>
#include <QVariant>

class PagedItemDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;

    virtual QVariant prepare(const Json& row) const = 0;
    // `option.rect` is the tile, `option.direction` the layout direction, `option.state`
    // carries State_MouseOver, State_Sunken (pressed) and State_HasFocus; `row` is the index.
    virtual void paintTile(QPainter& painter, const QStyleOptionViewItem& option, const QVariant& prepared,
                           int row) const = 0;
    // The height of a tile in list mode; grid cells take the grid's size.
    virtual int tileHeight() const = 0;
    // Which target inside the tile lies under `point` (a tile may hold a second one, such as a
    // status chip that takes its own click); 0 is the tile itself.
    virtual int partAt(const QStyleOptionViewItem& option, const QVariant& prepared, const QPoint& point) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const final;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
