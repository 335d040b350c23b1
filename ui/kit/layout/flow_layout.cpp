/*
 * Measures and places with one routine, so the height reported for a width matches the lines laid
 * out later. A dry run gives the height, and setGeometry runs the same steps and moves the items.
 * The layout owns its items until takeAt hands them to the caller.
 */
#include "ui/kit/layout/flow_layout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(int across, int between, QWidget* parent) : QLayout(parent), across_(across), between_(between)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt gives null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange_(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    // Every item may end up on a line of its own, so the widest and the tallest set the minimum.
    for (const QLayoutItem* item : items_)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One line with every item.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? across_ : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange_(rect, true);
}

int FlowLayout::arrange_(const QRect& rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    int y = area.top();
    // One line at a time: its items and their sizes, placed once the line is full.
    QList<std::pair<QLayoutItem*, QSize>> line;
    int lineWidth = 0;
    int lineHeight = 0;
    const auto place = [&] {
        if (apply) {
            int x = centered_ ? std::max(0, (area.width() - lineWidth) / 2) : 0; // from the start side
            for (const auto& [item, size] : line) {
                // QRect::right() is one less than the real edge, hence the + 1: in an area from 0
                // to 100, a first item 30 wide starts at 70.
                const int left = rtl ? area.right() + 1 - x - size.width() : area.left() + x;
                item->setGeometry(QRect(QPoint(left, y), size));
                x += size.width() + across_;
            }
        }
        line.clear();
    };
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        QSize size = item->sizeHint();
        // An item wider than the row is narrowed to it; the inner max keeps the width from going
        // negative when the margins exceed the rectangle.
        size.setWidth(std::min(size.width(), std::max(area.width(), 0)));
        if (item->hasHeightForWidth())
            size.setHeight(item->heightForWidth(size.width()));
        // In a width of 100 with 10 across, items of 40 and 40 take 90, and a third of 30 would
        // need 130, so it wraps. The first item of a line never wraps, which avoids empty lines.
        if (!line.isEmpty() && lineWidth + across_ + size.width() > area.width()) {
            place();
            y += lineHeight + between_;
            lineWidth = 0;
            lineHeight = 0;
        }
        lineWidth += (line.isEmpty() ? 0 : across_) + size.width();
        line.append({item, size});
        lineHeight = std::max(lineHeight, size.height());
    }
    // The loop places a line only when the next item overflows it, so the last one is still
    // waiting.
    place();
    // `y` already includes the top margin. Two lines of 20 with 8 between and margins of 5 give 33
    // + 20 + 5 = 58.
    return y + lineHeight - rect.top() + m.bottom();
}

void FlowLayout::setCentered(bool centered)
{
    centered_ = centered;
    invalidate();
}
