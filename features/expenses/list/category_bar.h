// The month's costs by category: a strip with rounded ends made of one segment per category in
// its colour, each as wide as its weight, largest first from the start side, and under it a
// centred legend of the same categories with their amounts. It comes in with a fade and a grow
// from the start side whenever its segments change.
#pragma once

#include "features/expenses/list/expenses_controller.h"

#include <QList>
#include <QVariantAnimation>
#include <QWidget>

class FlowLayout;

// The strip alone.
class CategoryStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 10;
    static constexpr int kGrowMs = 400;

    explicit CategoryStrip(QWidget* parent = nullptr);

    const QList<BarSegment>& segments() const { return segments_; }
    // New segments come in again; the same ones change nothing.
    void setSegments(const QList<BarSegment>& segments);
    // How far the entrance has gone, 0 to 1.
    qreal progress() const { return progress_; }
    // Where each segment is painted, in order, at the end of the entrance.
    QList<QRectF> segmentRects() const;

    QSize sizeHint() const override { return QSize(120, kHeight); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QRectF> rectsAt_(qreal progress) const;

    QList<BarSegment> segments_;
    qreal progress_ = 1;
    QVariantAnimation grow_;
};

class CategoryBar : public QWidget {
    Q_OBJECT
public:
    explicit CategoryBar(QWidget* parent = nullptr);

    CategoryStrip* strip() const { return strip_; }
    // The legend's entries, in order.
    QList<QWidget*> legendItems() const;
    void setSegments(const QList<BarSegment>& segments);

private:
    CategoryStrip* strip_;
    QWidget* legend_;
    FlowLayout* legendFlow_;
};
