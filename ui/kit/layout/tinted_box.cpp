/*
 * Paints a rounded box at the widget's size, working the colours out anew at each paint from the
 * stored tokens and opacities.
 */
#include "ui/kit/layout/tinted_box.h"

#include <QPainter>

TintedBox::TintedBox(TvColor fill, qreal fillOpacity, int radius, std::optional<Outline> outline, QWidget* parent)
    : QWidget(parent), fill_(fill), fillOpacity_(fillOpacity), radius_(radius), outline_(outline)
{}

void TintedBox::setFill(TvColor fill, qreal opacity)
{
    fill_ = fill;
    fillOpacity_ = opacity;
    update();
}

void TintedBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill(fill_);
    // The opacity scales the colour's own alpha: 0.5 on a half-transparent token gives 0.25.
    fill.setAlphaF(fill.alphaF() * fillOpacity_);
    if (outline_) {
        QColor line(outline_->first);
        line.setAlphaF(line.alphaF() * outline_->second);
        p.setPen(QPen(line, 1));
    } else {
        p.setPen(Qt::NoPen);
    }
    p.setBrush(fill);
    // The half-pixel inset keeps the 1 px outline inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}
