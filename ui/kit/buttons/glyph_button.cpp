/*
 * Draws a bare icon that gains a faint disc under the pointer, while pressed or with focus. Press
 * and click handling comes from QAbstractButton; only the hover flag is kept here, and each change
 * of it asks for a repaint.
 */
#include "ui/kit/buttons/glyph_button.h"

#include <QPainter>

GlyphButton::GlyphButton(TvIcon icon, int iconSize, TvColor color, QWidget* parent)
    : QAbstractButton(parent), glyph_(icon), iconSize_(iconSize), color_(color)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
}

void GlyphButton::setGlyph(TvIcon icon)
{
    glyph_ = icon;
    update();
}

QSize GlyphButton::sizeHint() const
{
    // Leaves 8 pixels around the icon, so a 20 pixel icon gets a 36 pixel target.
    return QSize(iconSize_ + 16, iconSize_ + 16);
}

void GlyphButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void GlyphButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void GlyphButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hovered_ || isDown() || hasFocus()) {
        p.setPen(Qt::NoPen);
        // Pressing doubles the disc's opacity, so it stands out from mere hover or focus.
        p.setBrush(color_.withOpacity(isDown() ? 0.16 : 0.08));
        p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
    glyph_.paint(p, rect(), iconSize_, color_.color(), layoutDirection());
}
