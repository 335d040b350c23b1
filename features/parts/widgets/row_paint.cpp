/*
 * Mirrors boxes for right-to-left rows and tells how strongly a row is hovered.
 */
#include "features/parts/widgets/row_paint.h"

#include "ui/kit/lists/paged_items_view.h"

QRectF placeInRow(const QRectF& area, const QRectF& r, Qt::LayoutDirection direction)
{
    if (direction == Qt::LeftToRight)
        return r;
    // In an area from 0 to 100, a box from 10 to 30 lands at 70 to 90.
    return QRectF(area.left() + area.right() - r.right(), r.top(), r.width(), r.height());
}

qreal rowHover(const QStyleOptionViewItem& option, int row)
{
    if (const auto* view = qobject_cast<const PagedItemsView*>(option.widget))
        return view->hoverAmount(row);
    return option.state.testFlag(QStyle::State_MouseOver) ? 1.0 : 0.0;
}
