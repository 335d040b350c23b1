// Shares of a whole as a ring with a legend: the ring beside the legend from 380 pixels on,
// above it when narrower. Always laid out left to right.
#pragma once

#include "ui/theme/app_colors.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

struct DonutSlice {
    QString label;
    // Its magnitude counts: a negative value takes its share like a positive one.
    double value = 0;
    TvColor color = AppColors::primary;
};

class KitTween;
class DonutChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDrawInMs = 1100;
    static constexpr int kWideFrom = 380;

    explicit DonutChart(QWidget* parent = nullptr);

    // Shown at once; only the first showing draws in.
    void setSlices(const QList<DonutSlice>& slices);
    const QList<DonutSlice>& slices() const { return slices_; }
    // The side of the ring drawing (170 unless set).
    void setRingSize(int size);
    // The legend's value text; Fmt::number unless set.
    void setFormat(std::function<QString(double)> format);

    double progress() const;
    // Where the ring's square and the legend stand for the current width.
    QRectF ringRect() const;
    QRectF legendRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Layout {
        QRectF ring;
        QRectF legend;
        double height = 0;
    };
    Layout layoutFor_(double width) const;
    double legendHeight_(double width) const;
    double rowHeight_(const DonutSlice& slice, double width) const;
    void paintRing_(QPainter& p, const QRectF& square) const;

    QList<DonutSlice> slices_;
    int size_ = 170;
    std::function<QString(double)> format_;
    // The share of the chart drawn so far, 0 to 1.
    KitTween* drawIn_;
    bool started_ = false;
};
