/*
 * Lays out and paints the mark followed by a two-part word in two weights and colours. `sizeHint`,
 * `markArea` and `wordArea` derive from the same mark side, gap and letter size, so a change to
 * one must be carried through the others. `font_` serves both measuring and drawing, which keeps
 * the reserved width equal to the painted one.
 */
#include "ui/kit/views/app_logo.h"

#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

AppLogo::AppLogo(int size, bool showText, bool showMark, QColor color, std::optional<qreal> textSize, QWidget* parent)
    : QWidget(parent), size_(size), showText_(showText), showMark_(showMark), color_(color), textSize_(textSize)
{
    // The brand reads left to right whatever the language.
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

qreal AppLogo::luminance(const QColor& c)
{
    // Undoes the sRGB curve before weighting, so a grey of 0.5 yields only about 0.21.
    auto lin = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

QColor AppLogo::secondColor() const
{
    // The limit applies to linear light: a grey first part counts as light only from about 0.74 of
    // full value.
    return luminance(color_) > 0.5 ? AppColors::lime.color() : QColor::fromRgba(kSecondOnDark);
}

QFont AppLogo::font_(int weight) const
{
    // The word mark is drawn at the logo's size, in the Latin design in every language.
    QFont f = AppTextStyles::fitted(letterSize(), weight, TextFamily::latin);
    // Absolute spacing does not grow with the font, so it is derived from the letter size: 24.8
    // gives about -0.3 px.
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.012 * letterSize());
    return f;
}

qreal AppLogo::wordWidth_() const
{
    return QFontMetricsF(font_(QFont::DemiBold)).horizontalAdvance(QLatin1String(kFirst))
           + QFontMetricsF(font_(QFont::Bold)).horizontalAdvance(QLatin1String(kSecond));
}

QRectF AppLogo::markArea() const
{
    // `showsMark` also holds when the text is off, so the logo is never blank.
    if (!showsMark())
        return {};
    return QRectF(0, (height() - size_) / 2.0, size_, size_);
}

QRectF AppLogo::wordArea() const
{
    if (!showText_)
        return {};
    const qreal lineH = letterSize() * 1.1;
    // At size 40 the gap is 12 and the word starts at 52; without the mark it starts at the left
    // edge.
    const qreal x = showMark_ ? size_ + gap() : 0;
    return QRectF(x, (height() - lineH) / 2.0, wordWidth_(), lineH);
}

QSize AppLogo::sizeHint() const
{
    if (!showText_)
        return QSize(size_, size_);
    const qreal lineH = letterSize() * 1.1;
    const qreal w = (showMark_ ? size_ + gap() : 0) + wordWidth_();
    const qreal h = showMark_ ? std::max<qreal>(size_, lineH) : lineH;
    return QSize(int(std::ceil(w)) + 1, int(std::ceil(h)));
}

void AppLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (showsMark())
        mark_.paint(p, markArea());
    if (!showText_)
        return;
    const QRectF word = wordArea();
    const QFont first = font_(QFont::DemiBold);
    const QFont second = font_(QFont::Bold);
    const QFontMetricsF fm(first);
    // One baseline for both parts, the line centred in its 1.1 line height.
    const qreal baseline = word.top() + (word.height() - fm.height()) / 2.0 + fm.ascent();
    p.setFont(first);
    p.setPen(color_);
    p.drawText(QPointF(word.left(), baseline), QLatin1String(kFirst));
    p.setFont(second);
    p.setPen(secondColor());
    // The second part starts where the first one's advance ends, measured in the first part's
    // weight.
    p.drawText(QPointF(word.left() + fm.horizontalAdvance(QLatin1String(kFirst)), baseline), QLatin1String(kSecond));
}
