/*
 * Fills its whole one-pixel height with the border colour, looked up at each paint, and expands
 * horizontally.
 */
#include "features/hr/widgets/hr_divider.h"

#include "ui/theme/app_colors.h"

#include <QPainter>

HrDivider::HrDivider(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HrDivider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColors::border.color());
}
