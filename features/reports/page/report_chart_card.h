// One chart of a report section as a card: the title above a donut, a line of one or two series,
// or bars, as the chart's type asks; "No data in this period" when nothing is above zero.
#pragma once

#include "features/reports/model/report_data.h"

#include <QWidget>

class ReportChartCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDonutSize = 170;
    static constexpr int kLineHeight = 220;
    static constexpr int kEmptyHeight = 120;

    enum class Drawn {
        Donut,
        Line,
        Bars,
        Empty
    };

    ReportChartCard(const ReportChart& chart, const QString& currency, QWidget* parent = nullptr);

    // Which chart the card chose for its data.
    static Drawn drawnFor(const ReportChart& chart);
    Drawn drawn() const { return drawn_; }

private:
    Drawn drawn_;
};
