/*
 * Lays out the placeholders once, in the constructor: the tile grid inside a shimmer, the card
 * list under it, and a stretch that keeps both at the top of a taller window.
 */
#include "features/dashboard/page/dashboard_skeleton.h"

#include "ui/kit/feedback/shimmer.h"
#include "ui/kit/feedback/skeleton_box.h"
#include "ui/kit/feedback/skeleton_list.h"

#include <QVBoxLayout>

TileGrid::Shape DashboardSkeleton::shape()
{
    // Six boxes make one row from 900 pixels, two rows from 560 and three below that.
    return TileGrid::Shape{{{560, 3}, {900, 6}}, 2, kGap, TileGrid::Rows::Tallest};
}

DashboardSkeleton::DashboardSkeleton(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardSkeleton"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    grid_ = new TileGrid(shape());
    for (int i = 0; i < kBoxes; ++i)
        grid_->addTile(new SkeletonBox(std::nullopt, kBoxHeight, 20));
    column->addWidget(new Shimmer(grid_));
    column->addWidget(new SkeletonList(kCards, kCardHeight));
    column->addStretch(1);
}
