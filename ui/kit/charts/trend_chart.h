// One or two series over time as smooth lines, the first over a shaded area, with a read-out
// of the period under the pointer. Always laid out left to right.
#pragma once

#include "ui/kit/charts/chart_geometry.h"
#include "ui/theme/app_colors.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

class KitTween;
class TrendChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDrawInMs = 1100;
    static constexpr int kClearAfterDragMs = 2000;

    explicit TrendChart(QWidget* parent = nullptr);

    // A list equal to the one shown changes nothing; another one clears the highlight and
    // draws in again.
    void setPoints(const QList<ChartPoint>& points);
    const QList<ChartPoint>& points() const { return points_; }
    void setColors(TvColor color, TvColor color2);
    // The series' names in the read-out; an empty second name is allowed.
    void setLabels(const QString& label, const QString& label2);
    void setCurrency(const QString& currency);
    void setChartHeight(int height);

    // -1 when nothing is highlighted.
    int highlighted() const { return highlighted_; }
    // The draw-in progress after its curve, 0 to 1.
    double progress() const;
    TrendGeometry plotGeometry() const;
    // Where the read-out card stands; empty while nothing is highlighted.
    QRectF readoutRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void highlightAt_(double x);
    void setHighlighted_(int index);
    void startDrawIn_();
    void paintSeries_(QPainter& p, const TrendGeometry& g, bool second, const QColor& color) const;
    void paintReadout_(QPainter& p, const QRectF& card) const;
    double readoutHeight_() const;

    QList<ChartPoint> points_;
    TvColor color_ = AppColors::success;
    TvColor color2_ = AppColors::primary;
    QString label_;
    QString label2_;
    QString currency_;
    int height_ = 220;
    int highlighted_ = -1;
    bool started_ = false;
    bool dragging_ = false;
    // The share of the chart drawn so far, 0 to 1.
    KitTween* drawIn_;
    QTimer clearTimer_;
};
