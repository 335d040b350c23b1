/*
 * Keeps the label in two forms: source_, from which the text can be read again in another
 * language, and the plain string held by QAbstractButton, which measuring and painting use.
 * Setters that affect the size go through changed_(), which asks for both a new layout and a
 * repaint. sizeHint() and paintEvent() rely on the same icon size, gap and font, so they must
 * change together.
 */
#include "ui/kit/buttons/text_button.h"

#include "ui/theme/app_text_styles.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

TextButton::TextButton(const UiText& text, TvColor color, QWidget* parent)
    : QAbstractButton(parent), color_(color), font_(AppTextStyles::font(TextRole::labelLarge))
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // The pill depends on underMouse(), and this attribute makes Qt repaint when the pointer
    // enters or leaves.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

void TextButton::setText(const UiText& text)
{
    source_ = text;
    QAbstractButton::setText(text.text());
    changed_();
}

void TextButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && source_.isKeyed())
        setText(source_);
}

void TextButton::setFillColor(TvColor color)
{
    fill_ = color;
    update();
}

void TextButton::setGlyph(TvIcon icon)
{
    glyph_ = icon;
    changed_();
}

void TextButton::setLabelFont(const QFont& font)
{
    font_ = font;
    changed_();
}

void TextButton::setWeight(QFont::Weight weight)
{
    font_.setWeight(weight);
    changed_();
}

void TextButton::setHorizontalPadding(int padding)
{
    padding_ = padding;
    changed_();
}

void TextButton::changed_()
{
    updateGeometry();
    update();
}

QSize TextButton::sizeHint() const
{
    const int iconWidth = glyph_.isNull() ? 0 : kIconSize + kIconGap;
    // Rounded up, since a truncated fractional width would leave the label short of room.
    const int textWidth = int(std::ceil(QFontMetricsF(font_).horizontalAdvance(text())));
    return QSize(padding_ * 2 + iconWidth + textWidth, kHeight);
}

void TextButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown() || hasFocus()) {
        p.setPen(Qt::NoPen);
        p.setBrush(fillColor().withOpacity(isDown() ? 0.12 : 0.08));
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
    QRectF textRect(rect());
    if (!glyph_.isNull()) {
        // The icon and the label are centred as one group; the icon leads, so it is on the
        // right in a right-to-left layout.
        const qreal textWidth = QFontMetricsF(font_).horizontalAdvance(text());
        // At width 120 with a 40 wide label the group takes 66 and starts at 27. Left to right,
        // the icon stands at 27 and the label at 53; right to left, the label stands at 27 and the
        // icon at 75.
        const qreal start = (width() - (kIconSize + kIconGap + textWidth)) / 2.0;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF iconRect(rtl ? width() - start - kIconSize : start, (height() - kIconSize) / 2.0, kIconSize,
                              kIconSize);
        textRect = QRectF(rtl ? start : start + kIconSize + kIconGap, 0, textWidth + 1, height());
        glyph_.paint(p, iconRect, kIconSize, color_.color(), layoutDirection());
    }
    p.setFont(font_);
    p.setPen(color_.color());
    p.drawText(textRect, Qt::AlignCenter, text());
}
