/*
 * Paints a spinner from the time its SpinnerClock has run, so the widget keeps no frame number
 * itself. Starting and stopping go to the clock, and paintEvent asks it whether to draw and which
 * moment of the pattern to show.
 */
#include "ui/kit/feedback/busy_spinner.h"

#include "ui/kit/paint/spinner_painter.h"

#include <QPainter>

#include <cmath>

BusySpinner::BusySpinner(qreal side, qreal stroke, TvColor color, QWidget* parent)
    : QWidget(parent), side_(side), stroke_(stroke), color_(color), clock_(this)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    clock_.start();
}

void BusySpinner::setColor(TvColor color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void BusySpinner::setSpinning(bool spinning)
{
    if (spinning == clock_.isTurning())
        return;
    if (spinning)
        clock_.start();
    else
        clock_.stop();
    // After a stop this repaint removes the last frame, as paintEvent then draws nothing.
    update();
}

QSize BusySpinner::sizeHint() const
{
    const int s = int(std::ceil(side_));
    return {s, s};
}

void BusySpinner::paintEvent(QPaintEvent*)
{
    if (!clock_.isTurning())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A side of 20 in a widget of 50 by 30 puts the box at 15, 5.
    const QRectF box(QPointF(width() / 2.0 - side_ / 2.0, height() / 2.0 - side_ / 2.0), QSizeF(side_, side_));
    SpinnerPainter::paint(p, box, stroke_, color_.color(), clock_.elapsed());
}
