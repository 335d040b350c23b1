/*
 * Draws a selectable chip from its kind, its selected flag and the pointer or focus state. A tap
 * only emits tapped(); the look changes when the owner calls setSelected(). What stands before the
 * label is decided by showsPicture_() first and glyph() second, and both sizeHint() and
 * paintEvent() ask them in that order, so the space measured matches what is drawn.
 */
#include "ui/kit/buttons/choice_chip.h"

#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/paint/data_text.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Shared by measuring and painting; a different font in either would leave the label too much or
// too little room.
QFont chipFont()
{
    return AppTextStyles::font(TextRole::detail, QFont::DemiBold);
}

} // namespace

ChoiceChip::Colors ChoiceChip::Colors::filled(TvColor color)
{
    Colors c;
    // The remaining fields keep their defaults, so the text stays white on the fill.
    c.fill = c.border = c.idleIcon = color;
    return c;
}

ChoiceChip::ChoiceChip(const UiText& label, Kind kind, QWidget* parent)
    : Pressable(nullptr, parent), label_(label), kind_(kind)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setHaptic(true);
    // The chip does not stretch in a layout: it takes exactly its size hint, so changes of content
    // call updateGeometry().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label_.text());
    setOnTap([this] { Q_EMIT tapped(); });
}

void ChoiceChip::setLabel(const UiText& label)
{
    label_ = label;
    setAccessibleName(label_.text());
    updateGeometry();
    update();
}

void ChoiceChip::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    // Taken before selected_ changes, because glyph() depends on it.
    const TvIcon before = glyph();
    selected_ = selected;
    // A filter chip's check mark comes and goes with the choice, and may change its width.
    if (glyph().isNull() != before.isNull())
        updateGeometry();
    update();
}

void ChoiceChip::setIcon(TvIcon icon)
{
    icon_ = icon;
    updateGeometry();
    update();
}

void ChoiceChip::setPicture(const QImage& picture, int size)
{
    picture_ = picture;
    pictureSize_ = size;
    updateGeometry();
    update();
}

// A picture gives way to the check mark of a selected filter chip and to the plus of an add chip.
bool ChoiceChip::showsPicture_() const
{
    return !picture_.isNull() && !(kind_ == Kind::filter && selected_) && kind_ != Kind::add;
}

void ChoiceChip::setColors(const Colors& colors)
{
    colors_ = colors;
    update();
}

// The order sets the priority: plus, then check mark, then the icon given by the owner. It knows
// nothing of pictures, so callers test showsPicture_() first.
TvIcon ChoiceChip::glyph() const
{
    if (kind_ == Kind::add)
        return AppIcons::plusBold;
    if (kind_ == Kind::filter && selected_)
        return AppIcons::checkBold;
    return icon_;
}

QSize ChoiceChip::sizeHint() const
{
    const QFontMetricsF fm(chipFont());
    const double glyphPart = showsPicture_() ? pictureSize_ + kIconGap : (glyph().isNull() ? 0 : kIconSize + kIconGap);
    // Rounded up so that the label keeps its last fraction of a pixel. A label of 50.2 with an
    // icon needs 28 + 22 + 50.2 = 100.2, so 101; without one it needs 79.
    return QSize(int(std::ceil(2 * kPadH + glyphPart + fm.horizontalAdvance(label_.text()))), kHeight);
}

void ChoiceChip::changeEvent(QEvent* event)
{
    if (isLanguageChange(event)) {
        // The accessible name is a stored copy of the text and must be set again; painting and
        // measuring read the label afresh.
        setAccessibleName(label_.text());
        updateGeometry();
        update();
    }
    Pressable::changeEvent(event);
}

void ChoiceChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side puts the 1 pixel outline on whole pixels inside the widget. At
    // height 36 the box is 35 high and its ends have a radius of 17.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double r = box.height() / 2;
    const bool hot = underMouse() || hasFocus() || pressed();
    QColor fill;
    QColor line;
    QColor ink;
    QColor glyphColor;
    if (kind_ == Kind::add) {
        fill = hot ? AppColors::surface.color() : AppColors::tint.color();
        line = AppColors::primary.color();
        ink = glyphColor = AppColors::primary.color();
    } else if (selected_) {
        fill = colors_.fill.color();
        // Multiplies the colour's own alpha instead of replacing it: 0.5 at a fillOpacity of 0.2
        // becomes 0.1.
        fill.setAlphaF(float(fill.alphaF() * colors_.fillOpacity));
        line = colors_.border.color();
        ink = colors_.text.color();
        glyphColor = colors_.icon.color();
    } else {
        fill = hot ? AppColors::surface.color() : AppColors::card.color();
        line = AppColors::border.color();
        ink = colors_.idleText.color();
        glyphColor = colors_.idleIcon.color();
    }
    if (!isEnabled())
        p.setOpacity(0.5);
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, r, r);

    const Qt::LayoutDirection dir = layoutDirection();
    QRectF textBox(kPadH, 0, width() - 2 * kPadH, height());
    if (showsPicture_()) {
        // A picture reads the same way in both directions.
        const int s = pictureSize_;
        QRectF pictureBox(kPadH, (height() - s) / 2.0, s, s);
        textBox = QRectF(kPadH + s + kIconGap, 0, width() - 2 * kPadH - s - kIconGap, height());
        if (dir == Qt::RightToLeft) {
            // Mirrors the box across the chip: its distance from the right edge becomes its
            // distance from the left.
            pictureBox.moveLeft(width() - pictureBox.right());
            textBox.moveLeft(width() - textBox.right());
        }
        // Fits the picture without distortion: 40 by 20 in a 16 pixel square becomes 16 by 8,
        // centred by the next step.
        const QSizeF fitted = QSizeF(picture_.size()).scaled(pictureBox.size(), Qt::KeepAspectRatio);
        const QRectF target(pictureBox.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, picture_);
    } else if (const TvIcon g = glyph(); !g.isNull()) {
        QRectF iconBox(kPadH, 0, kIconSize, height());
        textBox = QRectF(kPadH + kIconSize + kIconGap, 0, width() - 2 * kPadH - kIconSize - kIconGap, height());
        if (dir == Qt::RightToLeft) {
            // At width 101 the icon box from 14 to 30 moves to 71, and the text box from 36 to 87
            // moves to 14, which keeps the same padding and gap.
            iconBox.moveLeft(width() - iconBox.right());
            textBox.moveLeft(width() - textBox.right());
        }
        g.paint(p, iconBox, kIconSize, glyphColor, dir);
    }
    p.setFont(chipFont());
    p.setPen(ink);
    // A chip often names data (a fault, an accessory): its text keeps its own direction.
    paintDataText(p, textBox, label_.text(), dir);
}
