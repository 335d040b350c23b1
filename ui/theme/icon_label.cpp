/*
 * Keeps an icon, a size and a colour token, and paints them centred in a widget fixed to the
 * icon's square. The token is resolved during painting, so a plain repaint picks up a new colour
 * mode.
 */
#include "ui/theme/icon_label.h"

#include <QEvent>
#include <QPainter>

IconLabel::IconLabel(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

IconLabel::IconLabel(TvIcon icon, int iconSize, TvColor color, QWidget* parent)
    : QWidget(parent), icon_(icon), iconSize_(iconSize), color_(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconLabel::setIcon(TvIcon icon)
{
    if (icon == icon_)
        return;
    icon_ = icon;
    update();
}

// Unlike the other setters, this one changes sizeHint(), so the layout must be told as well as the
// painter.
void IconLabel::setIconSize(int size)
{
    if (size == iconSize_)
        return;
    iconSize_ = size;
    updateGeometry();
    update();
}

void IconLabel::setColor(TvColor color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

QSize IconLabel::sizeHint() const
{
    return QSize(iconSize_, iconSize_);
}

void IconLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    icon_.paint(painter, rect(), iconSize_, color_.color(), layoutDirection());
}

void IconLabel::changeEvent(QEvent* event)
{
    // The direction decides whether the icon is mirrored.
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
    QWidget::changeEvent(event);
}
