/*
 * Measures and places children down a column or across a row. Layout must come before painting:
 * measure() lays out each child, and paint() then reuses the children's recorded sizes, with
 * PdfRow also keeping item widths and its baseline from that pass. A row lays out fixed items
 * before flexible ones, as the latter divide what remains.
 */
#include "core/print/pdf_flex.h"

#include <algorithm>
#include <utility>

PdfColumn::PdfColumn(QList<PdfNodePtr> children, double spacing) : children_(std::move(children)), spacing_(spacing)
{
    // The loops below use children without a null check, and a dropped child takes no spacing.
    children_.removeAll(nullptr);
}

QSizeF PdfColumn::measure(const PdfLayoutContext& context, double maxWidth)
{
    double height = 0;
    for (qsizetype i = 0; i < children_.size(); ++i) {
        height += children_[i]->layout(context, maxWidth).height();
        if (i + 1 < children_.size())
            height += spacing_;
    }
    return QSizeF(maxWidth, height);
}

double PdfColumn::baseline() const
{
    return children_.isEmpty() ? size().height() : children_.first()->baseline();
}

void PdfColumn::paint(QPainter& painter, const QRectF& box) const
{
    double y = box.top();
    for (const PdfNodePtr& child : children_) {
        const double h = child->size().height();
        child->paint(painter, QRectF(box.left(), y, box.width(), h));
        y += h + spacing_;
    }
}

PdfRow::PdfRow(QList<PdfRowItem> items, double spacing, Cross cross)
    : items_(std::move(items)), spacing_(spacing), cross_(cross)
{
    items_.removeIf([](const PdfRowItem& item) { return !item.node; });
}

QSizeF PdfRow::measure(const PdfLayoutContext& context, double maxWidth)
{
    widths_ = QList<double>(items_.size(), 0.0);
    // Three items with spacing 10 in a width of 300 start with 280 to share out.
    double free = maxWidth - spacing_ * std::max<qsizetype>(0, items_.size() - 1);
    int flexTotal = 0;
    double height = 0;
    // Fixed items first, each with what is left, so that an amount keeps its width beside a long label.
    for (qsizetype i = 0; i < items_.size(); ++i) {
        if (items_[i].flex > 0) {
            flexTotal += items_[i].flex;
            continue;
        }
        const QSizeF s = items_[i].node->layout(context, std::max(free, 1.0));
        widths_[i] = s.width();
        free -= s.width();
        height = std::max(height, s.height());
    }
    free = std::max(free, 0.0);
    for (qsizetype i = 0; i < items_.size(); ++i) {
        if (items_[i].flex <= 0)
            continue;
        // If fixed items took 70 of those 280, flex values 1 and 2 get 70 and 140 of the remaining
        // 210. flexTotal includes this item's own positive flex, so it is not zero.
        const double share = free * items_[i].flex / flexTotal;
        const QSizeF s = items_[i].node->layout(context, std::max(share, 1.0));
        widths_[i] = std::max(share, s.width());
        height = std::max(height, s.height());
    }
    if (cross_ == Cross::Baseline) {
        baseline_ = 0;
        for (const PdfRowItem& item : items_)
            baseline_ = std::max(baseline_, item.node->baseline());
        // Baselines 8 and 12 with heights 12 and 14 put the row's baseline at 12; the first item
        // then sits 4 lower and ends at 16, so the row is taller than either.
        height = 0;
        for (const PdfRowItem& item : items_)
            height = std::max(height, baseline_ - item.node->baseline() + item.node->size().height());
    }
    double used = spacing_ * std::max<qsizetype>(0, items_.size() - 1);
    for (double w : widths_)
        used += w;
    return QSizeF(std::min(used, maxWidth), height);
}

void PdfRow::paint(QPainter& painter, const QRectF& box) const
{
    const bool rtl = direction() == Qt::RightToLeft;
    // x is the edge where the next item starts, its right edge in a right-to-left row.
    double x = rtl ? box.right() : box.left();
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const PdfNodePtr& node = items_[i].node;
        // value() gives 0 instead of reading past the end when no layout has filled widths_.
        const double w = widths_.value(i);
        const double h = node->size().height();
        double y = box.top();
        if (cross_ == Cross::Center)
            y += (box.height() - h) / 2;
        else if (cross_ == Cross::Baseline)
            y += baseline_ - node->baseline();
        const double left = rtl ? x - w : x;
        node->paint(painter, QRectF(left, y, w, h));
        x = rtl ? left - spacing_ : left + w + spacing_;
    }
}

double PdfRow::baseline() const
{
    if (cross_ == Cross::Baseline)
        return baseline_;
    double b = 0;
    for (const PdfRowItem& item : items_)
        b = std::max(b, item.node->baseline());
    return items_.isEmpty() ? size().height() : b;
}
