/*
 * Paints one rounded rectangle in the surface colour, at a fixed width or stretched across its
 * place, with a fixed height in both cases.
 */
#include "ui/kit/feedback/skeleton_box.h"

#include "ui/theme/app_colors.h"

#include <QPainter>

SkeletonBox::SkeletonBox(std::optional<int> width, int height, qreal radius, QWidget* parent)
    : QWidget(parent), width_(width), height_(height), radius_(radius)
{
    if (width_)
        setFixedSize(*width_, height_);
    else {
        setFixedHeight(height_);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

QSize SkeletonBox::sizeHint() const
{
    return QSize(width_.value_or(100), height_);
}

void SkeletonBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::surface.color());
    // Limits the radius to half the shorter side: 99 on a 60 by 10 box becomes 5.
    const qreal r = qMin(radius_, qMin(width(), height()) / 2.0);
    p.drawRoundedRect(QRectF(rect()), r, r);
}
