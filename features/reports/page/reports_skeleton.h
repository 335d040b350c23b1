// The placeholder of the reports page while the first answer comes: four figure boxes in a
// wrapping row, then two blocks the size of a chart and a table, shimmering.
#pragma once

#include <QWidget>

class ReportsSkeleton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxes = 4;
    static constexpr int kBoxWidth = 160;
    static constexpr int kBoxHeight = 92;
    static constexpr int kGap = 10;
    static constexpr int kChartHeight = 240;
    static constexpr int kTableHeight = 320;
    static constexpr int kBlockGap = 14;

    explicit ReportsSkeleton(QWidget* parent = nullptr);
};
