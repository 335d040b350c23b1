/*
 * Replaces the painting of AppCard with a diagonal gradient, keeping the base's radius() for the
 * corners. The base's paintEvent() is not called, so the colours set in the constructor play no
 * part in what is drawn here.
 */
#include "features/customers/widgets/gradient_card.h"

#include "ui/theme/app_colors.h"

#include <QLinearGradient>
#include <QPainter>

GradientCard::GradientCard(QWidget* child, QWidget* parent) : AppCard(child, parent)
{
    setRadius(kRadius);
    setPadding(20);
    setColor(AppColors::darkFixed);
    setBorderColor(AppColors::darkFixed);
}

void GradientCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(AppColors::darkFixed));
    g.setColorAt(1, QColor(AppColors::primary));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, radius(), radius());
}
