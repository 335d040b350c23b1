/*
 * Picks one kind of drawing for a report chart and builds it into a card under the chart's title.
 * drawnFor makes the choice in the constructor's initialiser list, and the switch then relies on
 * it: the line and bar branches read the first series unchecked, because a chart without one has
 * already been turned into Empty. slicesOf and secondOf serve both the choice and the drawing, so
 * the two judge the same data.
 */
#include "features/reports/page/report_chart_card.h"

#include "core/format/fmt.h"
#include "ui/kit/charts/bar_list.h"
#include "ui/kit/charts/chart_geometry.h"
#include "ui/kit/charts/donut_chart.h"
#include "ui/kit/charts/trend_chart.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// The slices' colours in turn; the four outside the palette are the report's own.
const std::array<TvColor, 8> kSliceColors = {AppColors::success,
                                             AppColors::primary,
                                             AppColors::warning,
                                             TvColor{0xFF7C6CF0, 0xFF7C6CF0},
                                             AppColors::info,
                                             AppColors::danger,
                                             TvColor{0xFF94A3B8, 0xFF94A3B8},
                                             TvColor{0xFFD4A72C, 0xFFD4A72C}};

// Pairs labels with slice values up to the shorter list and drops values of zero or less. The
// colour follows the position in the full list: values 5, 0, 3 give two slices in the first and
// third colours, and a ninth label starts the colours again.
QList<DonutSlice> slicesOf(const ReportChart& chart)
{
    QList<DonutSlice> out;
    const qsizetype n = std::min(chart.labels.size(), chart.slices.size());
    for (qsizetype i = 0; i < n; ++i) {
        // A slice left out still takes its colour, so colours stay with their labels.
        if (chart.slices.at(i) > 0)
            out.append(DonutSlice{chart.labels.at(i), chart.slices.at(i), kSliceColors.at(size_t(i % 8))});
    }
    return out;
}

// The second series: the next one, or the last of three and more.
QList<double> secondOf(const ReportChart& chart, QString* name)
{
    // With one series or none, `name` is left untouched, so a caller's empty string stays empty.
    if (chart.series.size() < 2)
        return {};
    // Of two series this takes index 1, of four it takes index 3, and the ones between are not
    // drawn.
    const ReportSeries& s = chart.series.size() < 3 ? chart.series.at(1) : chart.series.last();
    if (name)
        *name = s.name;
    return s.data;
}

// True for an empty list as well, so in drawnFor a missing second series counts the same as one
// full of zeros.
bool allZero(const QList<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return v == 0; });
}

} // namespace

ReportChartCard::Drawn ReportChartCard::drawnFor(const ReportChart& chart)
{
    // A donut is judged by the slices that would really be drawn, so labels without matching
    // values also end as Empty.
    if (chart.isDonut())
        return slicesOf(chart).isEmpty() ? Drawn::Empty : Drawn::Donut;
    const QList<double> a = chart.series.isEmpty() ? QList<double>() : chart.series.first().data;
    // An empty first series settles it alone, whatever the second holds. A first series of zeros
    // still counts as data when the second has a value other than zero, and a negative value
    // counts too.
    if (a.isEmpty() || (allZero(a) && allZero(secondOf(chart, nullptr))))
        return Drawn::Empty;
    return chart.isLine() ? Drawn::Line : Drawn::Bars;
}

ReportChartCard::ReportChartCard(const ReportChart& chart, const QString& currency, QWidget* parent)
    : QWidget(parent), drawn_(drawnFor(chart))
{
    setObjectName(QStringLiteral("reportChart"));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new TextLine(chart.title, AppTextStyles::font(TextRole::tileTitle, QFont::Bold), AppColors::ink));
    const auto number = [](double v) { return Fmt::number(v); };
    switch (drawn_) {
    case Drawn::Donut: {
        auto* donut = new DonutChart;
        donut->setSlices(slicesOf(chart));
        donut->setRingSize(kDonutSize);
        donut->setFormat(number);
        column->addWidget(donut);
        break;
    }
    case Drawn::Line: {
        const QList<double>& a = chart.series.first().data;
        QString secondName;
        const QList<double> b = secondOf(chart, &secondName);
        QList<ChartPoint> points;
        const qsizetype n = std::min(chart.labels.size(), a.size());
        // A shorter second series leaves its tail without a value instead of a false zero: 5
        // labels, 4 first values and 2 second ones give 4 points, the last two with no second
        // value.
        for (qsizetype i = 0; i < n; ++i)
            points.append(
                ChartPoint{chart.labels.at(i), a.at(i), i < b.size() ? std::optional<double>(b.at(i)) : std::nullopt});
        auto* trend = new TrendChart;
        trend->setPoints(points);
        trend->setColors(AppColors::success, AppColors::primary);
        trend->setLabels(chart.series.first().name, secondName);
        trend->setCurrency(currency);
        trend->setChartHeight(kLineHeight);
        column->addWidget(trend);
        break;
    }
    case Drawn::Bars: {
        const QList<double>& a = chart.series.first().data;
        QList<BarList::Item> items;
        const qsizetype n = std::min(chart.labels.size(), a.size());
        // Bars take the first series only, up to the shorter of labels and values.
        for (qsizetype i = 0; i < n; ++i)
            items.append({chart.labels.at(i), a.at(i)});
        auto* bars = new BarList;
        bars->setItems(items);
        bars->setColor(AppColors::primary);
        bars->setFormat(number);
        column->addWidget(bars);
        break;
    }
    case Drawn::Empty: {
        auto* empty = new TextLine(TextKey("rp.no_data"), AppTextStyles::font(TextRole::message), AppColors::muted);
        empty->setAlignment(Qt::AlignCenter);
        empty->setFixedHeight(kEmptyHeight);
        column->addWidget(empty);
        break;
    }
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AppCard(inner));
}
