/*
 * Draws a pill-shaped chip and sizes it to its label and optional icon. Setters only store what
 * the owner decided and ask for a repaint, plus a new layout where the width can change. A tap
 * goes out as `tapped` and leaves the selection alone, so the chip looks selected only after the
 * owner calls setSelected. sizeHint and paintEvent share the same font and padding constants and
 * must change together, or the label no longer fits its box.
 */
#include "features/repairs/widgets/choice_chip.h"

#include "ui/kit/i18n/language_follow.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QFont chipFont()
{
    return AppTextStyles::font(TextRole::detail, QFont::DemiBold);
}

} // namespace

ChoiceChip::ChoiceChip(const UiText& label, Kind kind, QWidget* parent)
    : Pressable(nullptr, parent), label_(label), kind_(kind), fill_(AppColors::primary), iconColor_(AppColors::primary)
{
    if (kind_ == Kind::add)
        icon_ = AppIcons::plusBold;
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint on enter and leave, which paintEvent needs for its hover fill.
    setAttribute(Qt::WA_Hover);
    setHaptic(true);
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

// Both states have the same size, so a repaint is enough and the layout is left alone.
void ChoiceChip::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

void ChoiceChip::setSelectedColor(TvColor color)
{
    fill_ = color;
    update();
}

void ChoiceChip::setIcon(TvIcon icon, TvColor color)
{
    icon_ = icon;
    iconColor_ = color;
    updateGeometry();
    update();
}

// Rounded up so that a fractional text width is not cut: a 50.3 px label with an icon needs 28 +
// 22 + 50.3 = 100.3 and gets 101.
QSize ChoiceChip::sizeHint() const
{
    const QFontMetricsF fm(chipFont());
    const double iconPart = icon_.isNull() ? 0 : kIconSize + kIconGap;
    return QSize(int(std::ceil(2 * kPadH + iconPart + fm.horizontalAdvance(label_.text()))), kHeight);
}

// The label's text depends on the language, so its width and the accessible name are refreshed
// with it.
void ChoiceChip::changeEvent(QEvent* event)
{
    if (isLanguageChange(event)) {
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
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double r = box.height() / 2;
    const bool hot = underMouse() || hasFocus() || pressed();
    QColor fill;
    QColor line;
    QColor ink;
    QColor glyph;
    // The add kind is tested first, so selection has no effect on its look.
    if (kind_ == Kind::add) {
        fill = hot ? AppColors::surface.color() : AppColors::tint.color();
        line = AppColors::primary.color();
        ink = glyph = AppColors::primary.color();
    } else if (selected_) {
        fill = line = fill_.color();
        ink = glyph = AppColors::white.color();
    } else {
        fill = hot ? AppColors::surface.color() : AppColors::card.color();
        line = AppColors::border.color();
        ink = AppColors::ink.color();
        glyph = iconColor_.color();
    }
    if (!isEnabled())
        p.setOpacity(0.5);
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, r, r);

    const Qt::LayoutDirection dir = layoutDirection();
    double start = kPadH;
    QRectF textBox(start, 0, width() - 2 * kPadH, height());
    if (!icon_.isNull()) {
        QRectF iconBox(kPadH, 0, kIconSize, height());
        textBox = QRectF(kPadH + kIconSize + kIconGap, 0, width() - 2 * kPadH - kIconSize - kIconGap, height());
        // Mirrors both boxes about the chip's middle. In a chip 101 wide the icon spans 14 to 30
        // and moves to 71 to 87, while the text spans 36 to 87 and moves to 14 to 65.
        if (dir == Qt::RightToLeft) {
            iconBox.moveLeft(width() - iconBox.right());
            textBox.moveLeft(width() - textBox.right());
        }
        icon_.paint(p, iconBox, kIconSize, glyph, dir);
    }
    p.setFont(chipFont());
    p.setPen(ink);
    // AlignLeading below is resolved against the painter's direction, so the text hugs the icon's
    // side in either layout.
    p.setLayoutDirection(dir);
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, label_.text());
}
