// How a result of the invoice search is painted: a card with the invoice icon on a tinted square,
// the service's label in bold (two lines at most) and "<total> <currency>" at the end side,
// always left to right.
#pragma once

#include "ui/kit/lists/paged_item_delegate.h"

class InvoiceRowDelegate : public PagedItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeight = 74;

    using PagedItemDelegate::PagedItemDelegate;

    QVariant prepare(const Json& row) const override;
    void paintTile(QPainter& painter, const QStyleOptionViewItem& option, const QVariant& prepared,
                   int row) const override;
    int tileHeight() const override { return kHeight; }
};
