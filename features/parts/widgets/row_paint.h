// What the stock area's painted rows share: a box laid out from the start side placed where it
// falls in the row's direction, and how far the pointer's hover has faded in over a row.
#pragma once

#include <QRectF>
#include <QStyleOptionViewItem>

// `r` laid out from the start side of `area`, placed where it falls in `direction`.
QRectF placeInRow(const QRectF& area, const QRectF& r, Qt::LayoutDirection direction);
// 0..1: the list's own fade when the row is in one, else whether the pointer is over it.
qreal rowHover(const QStyleOptionViewItem& option, int row);
