/*
 * Paints a thin rule that leaves its indent blank on the reading side.
 */
#include "ui/kit/paint/hairline.h"

#include "ui/theme/app_colors.h"

#include <QPainter>

Hairline::Hairline(int startIndent, QWidget* parent) : QWidget(parent), indent_(startIndent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Hairline::paintEvent(QPaintEvent*)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // At width 100 and indent 16 the rule covers x 16 to 99, or 0 to 83 in right-to-left.
    const QRect line = rtl ? QRect(0, 0, width() - indent_, 1) : QRect(indent_, 0, width() - indent_, 1);
    QPainter(this).fillRect(line, AppColors::border.color());
}
