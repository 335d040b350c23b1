#pragma once

#include <QWidget>

#include "ui/nav/route.h"

// A sheet or dialog over its barrier, filling the navigator. Progress 0 is fully away (the
// barrier clear, a sheet below the bottom edge, a dialog transparent), 1 fully shown.
class OverlayLayer : public QWidget {
    Q_OBJECT
public:
    OverlayLayer(QWidget* content, const OverlayOptions& options, QWidget* parent);

    QWidget* content() const { return content_; }
    const OverlayOptions& options() const { return options_; }
    void setProgress(double p);

Q_SIGNALS:
    void barrierTapped();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void place_();
    QRect restingGeometry_() const;

    QWidget* content_;
    OverlayOptions options_;
    double progress_ = 1.0;
    bool pressedOnBarrier_ = false;
};
