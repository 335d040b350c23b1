#pragma once

#include <QPixmap>
#include <QWidget>

#include "ui/nav/route.h"

// Draws a page transition from two snapshots of the navigator, the look before the change
// and the look after it, while the live pages are hidden below. It takes the clicks meant
// for the pages until it is gone.
class TransitionCanvas : public QWidget {
public:
    TransitionCanvas(QWidget* parent, RouteTransition kind, bool reverse, QPixmap before, QPixmap after);

    void setProgress(double t);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintFade_(QPainter& p);
    void paintSlideUp_(QPainter& p);
    void paintFadeThrough_(QPainter& p);
    void paintSharedAxis_(QPainter& p);

    RouteTransition kind_;
    bool reverse_;
    QPixmap before_;
    QPixmap after_;
    double t_ = 0.0;
};
