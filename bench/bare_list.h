// The baseline of the list benchmarks: a QListView over a plain model that prepares each tile
// when first shown, as the kit's model does, and paints it with the same painting code as ours.
#pragma once

#include "core/utils/json.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

namespace bench {

struct Tiles {
    std::function<QVariant(const Json& row)> prepare;
    std::function<void(QPainter& p, const QRect& tile, const QVariant& prepared)> paint;
    QSize size; // of one row, margins included
};

class BareModel : public QAbstractListModel {
public:
    explicit BareModel(const Tiles& tiles) : tiles_(tiles) {}
    void assign(const QList<Json>& rows)
    {
        beginResetModel();
        rows_ = rows;
        prepared_.assign(size_t(rows_.size()), QVariant());
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::UserRole || !index.isValid())
            return {};
        QVariant& v = prepared_[size_t(index.row())];
        if (!v.isValid())
            v = tiles_.prepare(rows_[index.row()]);
        return v;
    }

private:
    const Tiles& tiles_;
    QList<Json> rows_;
    mutable std::vector<QVariant> prepared_;
};

class BareDelegate : public QStyledItemDelegate {
public:
    explicit BareDelegate(const Tiles& tiles) : tiles_(tiles) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ++painted;
        p->save();
        tiles_.paint(*p, option.rect.adjusted(16, 6, -16, -6), index.data(Qt::UserRole));
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return tiles_.size; }

    // Tiles painted, so that a benchmark can tell that the first screen showed rows.
    mutable int painted = 0;

private:
    const Tiles& tiles_;
};

// One frame as the event loop paints it: `w` with whatever else waits to be painted, in one pass.
// (A repaint() while an update is pending paints the widget twice.)
inline void paintFrame(QWidget* w)
{
    w->update();
    QCoreApplication::sendPostedEvents(w->window(), QEvent::UpdateRequest);
}

struct BareList {
    BareModel model;
    BareDelegate delegate;
    QListView view;
    // The rows given and the first screen of them painted now. A QListView lays its items out
    // only when its deferred layout runs, and paints no row before that: it is run here, as the
    // event loop would run it before the view's first frame.
    void firstScreen(const QList<Json>& rows)
    {
        model.assign(rows);
        view.doItemsLayout();
        paintFrame(view.viewport());
    }
    BareList(const Tiles& tiles, QSize size) : model(tiles), delegate(tiles)
    {
        view.setUniformItemSizes(true);
        view.setFrameShape(QFrame::NoFrame);
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.setItemDelegate(&delegate);
        view.setModel(&model);
        view.resize(size);
        view.show();
        QCoreApplication::processEvents();
    }
};

// One screen further down, painted now.
inline void scrollStep(QAbstractScrollArea* area)
{
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(bar->value() + area->viewport()->height());
    area->viewport()->repaint();
}

} // namespace bench
