/*
 * Lays out the placeholder once in the constructor and keeps no state, so showing or hiding it is
 * left to its owner.
 */
#include "features/reports/page/reports_skeleton.h"

#include "ui/kit/feedback/shimmer.h"
#include "ui/kit/feedback/skeleton_box.h"
#include "ui/kit/layout/flow_layout.h"

#include <QVBoxLayout>

ReportsSkeleton::ReportsSkeleton(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("reportsSkeleton"));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kBlockGap);
    auto* boxes = new QWidget;
    auto* flow = new FlowLayout(kGap, kGap, boxes);
    // Four boxes of 160 with three gaps of 10 need 670 pixels for one row; a narrower page wraps
    // them.
    for (int i = 0; i < kBoxes; ++i)
        flow->addWidget(new SkeletonBox(kBoxWidth, kBoxHeight, 16));
    column->addWidget(boxes);
    column->addWidget(new SkeletonBox(std::nullopt, kChartHeight, 16));
    column->addWidget(new SkeletonBox(std::nullopt, kTableHeight, 16));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Shimmer(inner));
    // Takes the spare height, so the blocks stay at the top.
    outer->addStretch(1);
}
